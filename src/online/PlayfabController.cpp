#include "online/PlayfabController.h"

#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarTimeController.h"
#include "online/ABController.h"
#include "online/SaveVersion.h"
#include "garage/GarageController.h"
#include "core/TextTokens.h"
#include "rewards/GameClock.h"

#include <cmath>
#include "platform/backend.h"
#include "platform/log.h"


PlayfabController::PlayfabController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

PlayfabController::~PlayfabController() {
  if (instance.Get() == this) instance = nullptr;
}

std::string PlayfabController::BuildSingle() const {
  return saveTexts.buildSingle ? saveTexts.buildSingle() : DataForCloudSaveController::AddSingleData();
}

void PlayfabController::ApplySingle(const std::string& text) {
  if (saveTexts.applySingle) {
    saveTexts.applySingle(text);
  } else {
    DataForCloudSaveController::SingleDataController(text);
  }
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
  entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
  entries["single"] = BuildSingle();
  entries["ABTest"] = DataForCloudSaveController::AddABTestData();
  if (CarTimeController::instance != nullptr) entries["carTime"] = DataForCloudSaveController::AddCarTimeData();
  if (saveTexts.buildLocationsOld) entries["LocationsOld"] = saveTexts.buildLocationsOld();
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

namespace {

// The A/B check over a stored assignment; none yet (or still waiting) draws afresh.
void CheckAssignment(const std::string& stored) {
  ABController* ab = ABController::instance;
  if (ab == nullptr) return;
  if (stored.empty() || stored == "wait" || stored == "null") {
    ab->isWait = true;
    ab->CheckRemoteSettings("", false);
  } else {
    ab->CheckRemoteSettings(stored, false);
  }
  ProgressStore::SetString("ABTest", ab->GetAssignmentText());
}

}  // namespace

void PlayfabController::LoadLocalData() {
  if (!isLoadLocalData) {
    isLoadLocalData = true;
    isNeedConnect = true;
    PlayerInfo::Load("");
    ApplySingle(BuildSingle());
    if (CarTimeController::instance != nullptr) CarTimeController::instance->Load("");
    if (saveTexts.loadLocationsOld) saveTexts.loadLocationsOld();
    if (!ProgressStore::HasKey("AccountCreateTimeStamp")) {
      ProgressStore::SetLong("AccountCreateTimeStamp", static_cast<int64_t>(std::floor(DeviceLocalUnixTime())));
    }
    CheckAssignment(ProgressStore::GetString("ABTest", ""));
    ProgressStore::Save();
    if (isInit) SaveDataToPlayfab();
  }
  isLoaded = true;
}

void PlayfabController::checkData(const std::map<std::string, std::string>& userData) {
  if (userData.count("mp") && userData.count("single")) {
    CheckDataContinue(userData);
    return;
  }
  isInit = true;
  isNeedConnect = false;
  LoadLocalData();
  if (onDataLoaded) onDataLoaded();
}

void PlayfabController::CheckDataContinue(const std::map<std::string, std::string>& userData) {
  std::map<std::string, std::string> entries;
  const auto value = [&](const std::string& key) -> const std::string* {
    const auto it = userData.find(key);
    return it == userData.end() ? nullptr : &it->second;
  };

  if (ABController::instance != nullptr) {
    const std::string* remote = value("ABTest");
    if (remote == nullptr || *remote == "wait" || remote->empty()) {
      CheckAssignment(ProgressStore::GetString("ABTest", ""));
      entries["ABTest"] = ProgressStore::GetString("ABTest", "null");
    } else {
      ProgressStore::SetString("ABTest", *remote);
      ABController::instance->CheckRemoteSettings(*remote, false);
    }
  }

  bool localWins = false;
  if (const std::string* version = value("version")) {
    const int local = SaveVersion::Get();
    // An unreadable backend version cannot prove the backend newer: the local save wins.
    const int remoteVersion = TextTokens::IntOr(*version, INT32_MIN);
    if (remoteVersion > local) {
      ProgressStore::SetInt("SaveVersion", remoteVersion);
    } else {
      localWins = true;
      LoadLocalData();
      const int raised = SaveVersion::Increase();
      entries["version"] = std::to_string(raised);
      entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
      entries["single"] = BuildSingle();
      if (CarTimeController::instance != nullptr) entries["carTime"] = DataForCloudSaveController::AddCarTimeData();
      if (saveTexts.buildLocationsOld) entries["LocationsOld"] = saveTexts.buildLocationsOld();
    }
  } else {
    entries["version"] = std::to_string(SaveVersion::Get());
  }

  if (!localWins) {
    if (const std::string* mp = value("mp")) {
      DataForCloudSaveController::MultiPlayerDataController(*mp);
    } else {
      PlayerInfo::Load("");
      entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
    }
    if (const std::string* single = value("single")) {
      ApplySingle(*single);
    } else {
      entries["single"] = BuildSingle();
    }
    if (CarTimeController::instance != nullptr) {
      if (const std::string* carTime = value("carTime")) {
        DataForCloudSaveController::CarTimeDataController(*carTime);
      } else {
        CarTimeController::instance->Load("");
        entries["carTime"] = CarTimeController::instance->GetAllInfoAsString();
      }
    }
    if (saveTexts.applyLocationsOld) {
      if (const std::string* old = value("LocationsOld")) {
        saveTexts.applyLocationsOld(*old);
      } else {
        if (saveTexts.loadLocationsOld) saveTexts.loadLocationsOld();
        if (saveTexts.buildLocationsOld) entries["LocationsOld"] = saveTexts.buildLocationsOld();
      }
    }
  }

  if (entries.empty()) {
    isInit = true;
    isNeedConnect = false;
    if (isNeedReWrite) {
      isNeedReWrite = false;
      SaveDataToPlayfab();
    }
  } else {
    updateData(entries);
  }
  isLoaded = true;
  if (GarageController::instance != nullptr) GarageController::instance->Init();
  if (onDataLoaded) onDataLoaded();
}

void PlayfabController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void PlayfabController::Describe(FieldVisitor& f) {
  f("TitleId", TitleId);
  f("currVersion", currVersion);
  f("isIgnoreVersion", isIgnoreVersion);
}

DUSTLINE_COMPONENT(PlayfabController)
