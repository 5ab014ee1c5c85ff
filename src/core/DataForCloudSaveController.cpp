// DataForCloudSaveController: the save version, the backend entries other than
// "single", the phone saved game and the A/B assignment text.

#include "core/DataForCloudSaveController.h"

#include "career/LocationsOldController.h"
#include "core/CloudSaveBlob.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarTimeController.h"
#include "online/ABController.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <climits>

int DataForCloudSaveController::SaveVersion = 0;
std::function<const DiskTire*(int typeCar)> DataForCloudSaveController::wheelCatalogue;

// Ties Reset to the engine's own reset, so a version or wheel hook set earlier does not carry over
// into the next run.
DUSTLINE_ON_ENGINE_RESET([] { DataForCloudSaveController::Reset(); });

void DataForCloudSaveController::Reset() {
  SaveVersion = 0;
  wheelCatalogue = nullptr;
}

void DataForCloudSaveController::IncreaseVersion() {
  // Counts up from the stored number, not from the copy in memory, which may lag behind it: with 7
  // stored, 8 is kept and written whatever SaveVersion held before.
  const int stored = ProgressStore::GetInt("SaveVersion", 0);
  // A backend copy can carry any number; the version never wraps into a negative one.
  SaveVersion = stored == INT_MAX ? INT_MAX : stored + 1;
  ProgressStore::SetInt("SaveVersion", SaveVersion);
  ProgressStore::Save();
  Log::Debug("Увеличили версию сохранений, теперь она {}", SaveVersion);
}

std::string DataForCloudSaveController::AddMultiPlayerData() { return PlayerInfo::GetAllInfoAsString(); }

std::string DataForCloudSaveController::AddCarTimeData() {
  if (CarTimeController::instance == nullptr) return "";
  return CarTimeController::instance->GetAllInfoAsString();
}

std::string DataForCloudSaveController::AddLocationsOldData() {
  if (LocationsOldController::instance == nullptr) return "";
  return LocationsOldController::instance->GetDataAsString();
}

// Every active test keeps its place in the list, so an unset test or one without a name or variant
// is written as "null". A test "A" with variant "x" followed by an unset one gives "A/x,null"; no
// controller or no active tests gives a plain "null".
std::string DataForCloudSaveController::AddABTestData() {
  std::string out;
  if (ABController* ab = ABController::instance) {
    bool first = true;
    for (const auto& test : ab->parallel_testsActive) {
      if (!first) out += ",";
      first = false;
      if (test && !test->nameTest.empty() && !test->nameVariant.empty()) {
        out += test->nameTest + "/" + test->nameVariant;
      } else {
        out += "null";
      }
    }
  }
  return out.empty() ? "null" : out;
}

void DataForCloudSaveController::MultiPlayerDataController(const std::string& text) {
  Log::Debug("Обрабатываем мультиплеерные данные");
  PlayerInfo::Load(text);
}

void DataForCloudSaveController::CarTimeDataController(const std::string& text) {
  if (CarTimeController::instance == nullptr) {
    Log::Warning("CarTimeDataController: no car assembly service; \"carTime\" not applied");
    return;
  }
  CarTimeController::instance->Load(text);
}

void DataForCloudSaveController::LocationsOldDataController(const std::string& text) {
  if (LocationsOldController::instance == nullptr) {
    Log::Warning("LocationsOldDataController: no old-levels service; \"LocationsOld\" not applied");
    return;
  }
  Log::Debug("LocationsOldDataController: {} bytes", text.size());
  LocationsOldController::instance->Load(text);
}

void DataForCloudSaveController::UpdateData() {
  Log::Debug("UpdateData: saved-game snapshots are no longer built; saves go to the backend only");
}

// Empty text means there is no saved game and is passed over quietly, while text that cannot be
// split into its parts is logged. Neither touches the store.
void DataForCloudSaveController::DataFromCloud(const std::string& text) {
  if (text.empty()) return;
  const auto blob = CloudSaveBlob::Parse(text);
  if (!blob) {
    Log::Warning("DataFromCloud: a saved game of {} bytes without its three parts; ignored", text.size());
    return;
  }
  if (!blob->versionReadable) Log::Warning("DataFromCloud: the saved game's version is not a number; taken as 0");
  SaveVersion = ProgressStore::GetInt("SaveVersion", 0);
  Log::Debug("Загруженные данные для сингла {}", blob->single);
  Log::Debug("Загруженные данные для мультиплеера {}", blob->mp);
  Log::Debug("Версия в облаке: {}, локальная: {}", blob->version, SaveVersion);
  // Strictly older: equal versions take the local branch below. With 7 stored locally, a cloud 8
  // is merged, while a cloud 7 or 6 is not applied and the local save is sent to the backend
  // instead.
  if (SaveVersion < blob->version) {
    Log::Debug("Версия в облаке новее, чем локальная, значит используем облачные сохранения");
    SaveVersion = blob->version;
    // Taking over the cloud's number makes the next IncreaseVersion go above it: a cloud 9 is
    // followed by 10.
    ProgressStore::SetInt("SaveVersion", SaveVersion);
    ProgressStore::Save();
    // Each part is merged on its own, so a saved game with only one half filled leaves the other
    // half's local progress alone.
    if (!blob->single.empty()) SingleDataController(blob->single);
    if (!blob->mp.empty()) MultiPlayerDataController(blob->mp);
    return;
  }
  Log::Debug(
      "Версия в облаке старее, чем локальная, значит используем локальные сохранения, при этом эти сохранения "
      "пишем в облако, увеличивая версию");
  PlayerInfo::Load("");
  // Needs the online service; without it the local save simply stays on the device.
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}
