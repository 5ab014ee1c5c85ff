#include "online/PlayfabController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarTimeController.h"
#include "online/SaveVersion.h"
#include "platform/backend.h"
#include "platform/log.h"

PlayfabController* PlayfabController::instance = nullptr;

PlayfabController::PlayfabController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

PlayfabController::~PlayfabController() {
  if (instance == this) instance = nullptr;
}

void PlayfabController::SaveDataToPlayfab() {
  if (destroyed) return;
  if (isInit) {
    SaveVersion::Increase();
    updateData(BuildSaveEntries());
  } else if (isNeedConnect) {
    SaveVersion::Increase();
  }
  // Neither: a save before the login result is known changes nothing.
}

std::map<std::string, std::string> PlayfabController::BuildSaveEntries() const {
  std::map<std::string, std::string> entries;
  entries["version"] = std::to_string(SaveVersion::Get());
  entries["mp"] = PlayerInfo::GetAllInfoAsString();
  entries["ABTest"] = ProgressStore::GetString("ABTest", "null");
  if (CarTimeController::instance != nullptr) entries["carTime"] = CarTimeController::instance->GetAllInfoAsString();
  return entries;
}

void PlayfabController::updateData(const std::map<std::string, std::string>& entries) {
  if (!Backend::IsInstalled() || !Backend::Get().IsClientLoggedIn()) return;
  Backend::Get().UpdateUserData(
      entries,
      [] {
        if (instance != nullptr) instance->updateDataResult();
      },
      [](const ServiceError& error) {
        Log::Error("error.Error {}", BackendErrorName(error.code));
        Log::Error("error.ErrorMessage {}", error.message);
        Log::Error("error.ErrorDetails {}", error.details);
      });
}

void PlayfabController::updateDataResult() {
  isInit = true;
  isNeedConnect = false;
  if (isNeedReWrite) {
    isNeedReWrite = false;
    SaveDataToPlayfab();
  }
}

std::string PlayfabController::CleanDisplayName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '/' || c == ',' || c == '.' || c == ' ' || c == '&') continue;
    out += c;
  }
  return out;
}

void PlayfabController::ChangeUserName(const std::string& newName) {
  const std::string name = CleanDisplayName(newName);
  if (name.size() < 2) return;
  if (!Backend::IsInstalled()) return;
  Backend::Get().UpdateDisplayName(
      name,
      [](const std::string& result) {
        Log::Debug("PlayfabController: display name set to {}", result);
        if (instance != nullptr) instance->displayName = result;
      },
      [](const ServiceError& error) {
        Log::Error("PlayfabController: display name refused: {} ({})", error.message, error.code);
      });
}
