#include "garage/CarTimeController.h"

#include "core/TextTokens.h"
#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"


namespace {

struct Record {
  int carID = 0;
  int state = 0;
  int64_t timeStamp = 0;
  int64_t timeStampRemind = 0;
};

// A malformed field reads as 0, as in the default record "0/0/0/0".
Record ParseRecord(const std::string& text) {
  const std::vector<std::string> parts = TextTokens::Split(text, '/');
  Record r;
  if (parts.size() > 0) r.carID = TextTokens::IntOr(parts[0], 0);
  if (parts.size() > 1) r.state = TextTokens::IntOr(parts[1], 0);
  if (parts.size() > 2) r.timeStamp = TextTokens::LongOr(parts[2], 0);
  if (parts.size() > 3) r.timeStampRemind = TextTokens::LongOr(parts[3], 0);
  return r;
}

}  // namespace

CarTimeController::CarTimeController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

CarTimeController::~CarTimeController() {
  if (instance.Get() == this) instance = nullptr;
}

int64_t CarTimeController::Now() { return GameClock::NowUnixOrMin(); }

int CarTimeController::GetCarID(const std::string& templateName) const {
  for (size_t i = 0; i < cars.size(); ++i) {
    if (cars[i] == templateName) return static_cast<int>(i);
  }
  return 0;
}

std::string CarTimeController::GetCarForBuild() const {
  for (const std::string& car : cars) {
    if (!ProgressStore::GetBool(car, false)) return car;
  }
  return "";
}

void CarTimeController::Load(const std::string& text) {
  const std::string localText = ProgressStore::GetString("carTime", "0/0/0/0");
  const Record local = ParseRecord(localText);
  Record given = text.size() > 2 ? ParseRecord(text) : local;
  if (given.carID < local.carID || (given.carID == local.carID && given.state < local.state)) {
    Log::Error("CarTimeController: the stored record {} is further along than {}; keeping it", localText, text);
    given = local;
  }
  // A record from elsewhere may name a car or state this catalogue does not
  // have, or times no timer of this game reaches: the local record stands for them.
  auto inList = [&](int id) { return id >= 0 && (cars.empty() || id < static_cast<int>(cars.size())); };
  if (!inList(given.carID)) {
    Log::Error("CarTimeController: car index {} out of range, the stored one", given.carID);
    given.carID = inList(local.carID) ? local.carID : 0;
  }
  auto foreign = [](int64_t stamp, int64_t stored) { return !TimeStamp::IsPlausible(stamp) && stamp != stored; };
  if (foreign(given.timeStamp, local.timeStamp) || foreign(given.timeStampRemind, local.timeStampRemind)) {
    Log::Error("CarTimeController: the times of {} are not of this game; the stored ones", text);
    given.timeStamp = local.timeStamp;
    given.timeStampRemind = local.timeStampRemind;
  }
  if (given.state < 0 || given.state > 3) {
    Log::Error("CarTimeController: unknown state {}, taken as idle", given.state);
    given.state = 0;
  }
  carID = given.carID;
  state = given.state;
  timeStamp = given.timeStamp;
  timeStampRemind = given.timeStampRemind;
  isInit = false;

  const std::string next = GetCarForBuild();
  const bool currentOpened = carID < static_cast<int>(cars.size()) && ProgressStore::GetBool(cars[carID], false);
  if (next.empty()) {
    isCanOpenWindow = false;
    timeStamp = 0;
    timeStampRemind = 0;
    Save();
  } else if (currentOpened) {
    carID = GetCarID(next);
    timeStamp = 0;
    timeStampRemind = 0;
    Save();
  }
}

std::string CarTimeController::GetAllInfoAsString() const {
  return std::to_string(carID) + "/" + std::to_string(state) + "/" + std::to_string(timeStamp) + "/" +
         std::to_string(timeStampRemind);
}

void CarTimeController::Save() {
  ProgressStore::SetString("carTime", GetAllInfoAsString());
  ProgressStore::SetInt("numSkipCraft", numSkipCraft);
  ProgressStore::SetLong("timeStampWaitSkipCraft", timeStampWaitSkipCraft);
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void CarTimeController::StartCraft() {
  if (state != static_cast<int>(CarAssemblyState::Idle)) return;
  state = static_cast<int>(CarAssemblyState::Crafting);
  timeStamp = Now() + timeCraft;
  Save();
}

void CarTimeController::SkipTime(int seconds) {
  ++numSkipCraft;
  if (numSkipCraft > 2) {
    numSkipCraft = 3;
    timeStampWaitSkipCraft = Now() + timeWaitSkipCraft;
  }
  timeStamp -= seconds;
  Save();
}

int64_t CarTimeController::GetTimeInSec() const { return TimeStamp::Until(timeStamp, Now()); }

std::string CarTimeController::GetTimerAsString() const {
  const int64_t r = GetTimeInSec();
  return TimerText::Join({r / 3600, r % 3600 / 60, r % 60});
}

void CarTimeController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void CarTimeController::Describe(FieldVisitor& f) {
  f("cars", cars);
  f("timeWait", timeWait);
  f("timeCraft", timeCraft);
  f("timeWaitSkipCraft", timeWaitSkipCraft);
}

DUSTLINE_COMPONENT(CarTimeController)
