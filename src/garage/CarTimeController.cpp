/*
 * Runs the assembly of one car after another as a timed state machine, stored as the text
 * carID/state/timeStamp/timeStampRemind. Load chooses between the given record and the stored one,
 * then clears isInit so that Tick waits for the game clock and calls Init. CheckState makes the
 * transitions that depend on time, Crafting to Ready and Waiting to Idle, while StartCraft and
 * GetCar make the requested ones. Save writes the record and the skip counters to the store and
 * pushes to PlayFab. Windows open only through OpenWindow, which isCanOpenWindow gates.
 */
#include "garage/CarTimeController.h"

#include "core/CarsList.h"
#include "core/TextTokens.h"
#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_CarTime.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

#include <optional>

namespace {

// The default values double as the starting record when the stored text cannot be read.
struct Record {
  int carID = 0;
  int state = 0;
  int64_t timeStamp = 0;
  int64_t timeStampRemind = 0;
};

// Exactly four decimal integers joined by "/", with a car of the list and a known
// state; anything else is not a record of this game (a malformed field must not
// turn into a finished assembly).
std::optional<Record> ParseRecord(const std::string& text, size_t carCount) {
  const std::vector<std::string> parts = TextTokens::Split(text, '/');
  if (parts.size() != 4) return std::nullopt;
  const auto id = TextTokens::ParseInt(parts[0]);
  const auto state = TextTokens::ParseInt(parts[1]);
  const auto stamp = TextTokens::ParseLong(parts[2]);
  const auto remind = TextTokens::ParseLong(parts[3]);
  if (!id || !state || !stamp || !remind) return std::nullopt;
  // With an empty car list the upper bound is not tested, so a caller must still check the id
  // before indexing with it.
  if (*id < 0 || (carCount > 0 && *id >= static_cast<int>(carCount))) return std::nullopt;
  if (*state < 0 || *state > 3) return std::nullopt;
  if (!TimeStamp::IsPlausible(*stamp) || !TimeStamp::IsPlausible(*remind)) return std::nullopt;
  return Record{*id, *state, *stamp, *remind};
}

}  // namespace

CarTimeController::CarTimeController() {
  // Invoke and CancelInvoke refer to these methods by name, so the strings here must match those
  // in Start and OpenWindow.
  RegisterMethod("CheckStateAfterLoad", [this] {
    // The hub's refresh clears the flag each second; a load's own check may open the window.
    isCanOpenWindow = true;
    CheckState();
  });
  RegisterMethod("OpenWindow", [this] { OpenWindow(); });
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

CarTimeController::~CarTimeController() {
  // A duplicate being destroyed must leave the pointer to the first controller alone.
  if (instance.Get() == this) instance = nullptr;
}

int64_t CarTimeController::Now() { return GameClock::NowUnixOrMin(); }

// An unknown name gives 0, the same answer as the first car, so pass only names taken from cars,
// as the callers here do with the result of GetCarForBuild.
int CarTimeController::GetCarID(const std::string& templateName) const {
  for (size_t i = 0; i < cars.size(); ++i) {
    if (cars[i] == templateName) return static_cast<int>(i);
  }
  return 0;
}

// The order of cars is the order of assembly: the first one not yet owned is next.
std::string CarTimeController::GetCarForBuild() const {
  for (const std::string& car : cars) {
    if (!ProgressStore::GetBool(car, false)) return car;
  }
  return "";
}

void CarTimeController::Load(const std::string& text) {
  const std::string localText = ProgressStore::GetString("carTime", "0/0/0/0");
  std::optional<Record> local = ParseRecord(localText, cars.size());
  if (!local) {
    Log::Error("CarTimeController: the stored record \"{}\" is unreadable; starting from the first car", localText);
    local = Record{};
  }
  Record given = *local;
  // A text of two characters or fewer is treated as no record and passed over without an error.
  if (text.size() > 2) {
    if (std::optional<Record> backend = ParseRecord(text, cars.size())) {
      given = *backend;
    } else {
      Log::Error("CarTimeController: the record \"{}\" is not an assembly record; the stored one is used", text);
    }
  }
  // Progress is compared by car first and by state only within the same car. Against a stored car
  // 1 in state 2, a given car 1 in state 1 loses, while car 2 in state 0 wins. On a full tie the
  // given record's times are used.
  if (given.carID < local->carID || (given.carID == local->carID && given.state < local->state)) {
    Log::Error("CarTimeController: the stored record {} is further along than {}; keeping it", localText, text);
    given = *local;
  }
  carID = given.carID;
  state = given.state;
  timeStamp = given.timeStamp;
  timeStampRemind = given.timeStampRemind;
  // Makes Tick go through Init again, so the loaded record is checked once the clock is ready.
  isInit = false;

  const std::string next = GetCarForBuild();
  // ParseRecord accepts any id when the list is empty, so the index is tested before use.
  const bool currentOpened = carID < static_cast<int>(cars.size()) && ProgressStore::GetBool(cars[carID], false);
  // No car is left to assemble, so the window stays shut and both times are cleared.
  if (next.empty()) {
    isCanOpenWindow = false;
    timeStamp = 0;
    timeStampRemind = 0;
    Save();
  } else if (currentOpened) {
    // The car was already obtained, so the assembly moves on to the first one still missing and
    // drops the old times.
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
  // The three values go into the store before it is saved, and the push to PlayFab comes last.
  ProgressStore::SetString("carTime", GetAllInfoAsString());
  ProgressStore::SetInt("numSkipCraft", numSkipCraft);
  ProgressStore::SetLong("timeStampWaitSkipCraft", timeStampWaitSkipCraft);
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

bool CarTimeController::ClockReady() { return GameClock::instance != nullptr && GameClock::instance->isInitialized; }

void CarTimeController::Start() {
  // A marked copy subscribes to nothing; Awake destroys its object.
  if (destroyed) return;
  numSkipCraft = ProgressStore::GetInt("numSkipCraft", 3);
  timeStampWaitSkipCraft = ProgressStore::GetLong("timeStampWaitSkipCraft", 0);
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene, LoadSceneMode) {
    isCanOpenWindow = true;
    Invoke("CheckStateAfterLoad", 1.5f);
  });
}

void CarTimeController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

void CarTimeController::Update() { Tick(Time::deltaTime); }

void CarTimeController::Tick(float deltaTime) {
  // After Init this method does nothing until Load clears the flag, so later checks come from
  // scene loads, from actions such as SkipTime, or from outside callers.
  if (isInit) return;
  timeInit += deltaTime;
  if (timeInit >= 1) {
    if (ClockReady()) {
      Init();
      return;
    }
    // The clock was not ready, so it is asked again after another second.
    timeInit = 0;
  }
  if (UI_Garage_controller::instance != nullptr) {
    timerCheck += deltaTime;
    if (timerCheck >= 1) {
      timerCheck = 0;
      CheckState();
    }
  }
}

void CarTimeController::Init() {
  isCanOpenWindow = true;
  isInit = true;
  if (CarsList::instance) CarsList::instance->SetupCarsSorted();
  CheckState();
}

void CarTimeController::CheckState() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  // While the tutorial button is shown the whole check is put off, including the timed
  // transitions.
  if (hub != nullptr && UI_Garage_controller::IsShown(hub->btnMPTutorial)) return;
  // The flag is cleared before any step below can call OpenWindow, so transitions still happen and
  // are saved but open nothing.
  if (GetCarForBuild().empty() || (hub != nullptr && UI_Garage_controller::IsShown(hub->btnClose_CarTime)))
    isCanOpenWindow = false;
  if (state == static_cast<int>(CarAssemblyState::Idle) && ClockReady() && Ended(timeStampRemind)) {
    OpenWindow();
    ResetTimerForRemind();  // reaches the store with the next Save
  }
  // Gives the skips back once the wait that SkipTime started is over.
  if (numSkipCraft >= 3 && ClockReady() && Ended(timeStampWaitSkipCraft)) {
    numSkipCraft = 0;
    timeStampWaitSkipCraft = 0;
    ProgressStore::SetInt("numSkipCraft", numSkipCraft);
    ProgressStore::SetLong("timeStampWaitSkipCraft", timeStampWaitSkipCraft);
    ProgressStore::Save();
  }
  // The new state is saved before the window opens. The Ready test below then holds in the same
  // call, as it does on later checks until the car is collected.
  if (state == static_cast<int>(CarAssemblyState::Crafting) && Ended(timeStamp)) {
    state = static_cast<int>(CarAssemblyState::Ready);
    timeStamp = 0;
    Save();
    OpenWindow();
  }
  if (state == static_cast<int>(CarAssemblyState::Ready)) OpenWindow();
  // This comes after the Idle step, so a car that turns Idle here is not tested for a reminder
  // until the next check.
  if (state == static_cast<int>(CarAssemblyState::Waiting) && Ended(timeStamp)) {
    state = static_cast<int>(CarAssemblyState::Idle);
    timeStamp = 0;
    timeStampRemind = 0;
    Save();
    OpenWindow();
  }
}

void CarTimeController::OpenWindow() {
  if (!isCanOpenWindow) return;
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr) {
    // Without a hub the call retries every second. Cancelling first keeps one retry pending
    // however often this is called, and each retry tests isCanOpenWindow again, so clearing the
    // flag ends the chain.
    CancelInvoke("OpenWindow");
    Invoke("OpenWindow", 1);
    return;
  }
  UI_Garage_controller::SetShown(hub->winCarTime, true);
  if (UI_CarTime* window = UI_CarTime::instance) window->Setup();
}

namespace {
// True tells the caller to give up. The action is dropped with a warning, not queued, because the
// end times it would set are counted from the game clock.
bool WaitsForClock(const char* action) {
  if (CarTimeController::ClockReady()) return false;
  Log::Warning("CarTimeController: {} waits for the game clock", action);
  return true;
}
}  // namespace

void CarTimeController::StartCraft() {
  // Only an Idle assembly can start, so a repeated call does not restart a running timer.
  if (WaitsForClock("StartCraft") || state != static_cast<int>(CarAssemblyState::Idle)) return;
  state = static_cast<int>(CarAssemblyState::Crafting);
  // The end time is set before Save, so the stored record never shows the new state with the old
  // time.
  ResetTimerForCraft();
  Save();
}

void CarTimeController::StartRemind() {
  if (WaitsForClock("StartRemind") || state != static_cast<int>(CarAssemblyState::Idle)) return;
  ResetTimerForRemind();
  Save();
  CheckState();
}

void CarTimeController::SkipTime(int seconds) {
  if (WaitsForClock("SkipTime")) return;
  ++numSkipCraft;
  // From a count of 0, the first two skips only count up and the third reaches 3 and starts the
  // wait. A further call is held at 3 and starts that wait over.
  if (numSkipCraft > 2) {
    numSkipCraft = 3;
    ResetTimerForSkipCraft();
    Save();
  }
  // Skipping moves the end time back: with 1000 seconds left, a skip of 600 leaves 400. CheckState
  // follows because the skip may have finished the assembly.
  timeStamp -= seconds;
  Save();
  CheckState();
}

void CarTimeController::GetCar() {
  if (WaitsForClock("GetCar")) return;
  if (carID < 0 || carID >= static_cast<int>(cars.size())) {
    Log::Error("CarTimeController: no assembly car {} to collect", carID);
    return;
  }
  const std::string templateName = cars[static_cast<size_t>(carID)];
  // Ownership must be set before GetCarForBuild runs below, or the same car would be chosen again.
  ProgressStore::SetBool(templateName, true);
  if (AnalyticEvents::instance) AnalyticEvents::instance->Car(templateName, "assembly");
  if (CarsList::instance) CarsList::instance->SetupCarsSorted();
  PlayerInfoOffline::carNew = templateName;
  PlayerInfoOffline::ShowNewCarWindow(templateName);
  const std::string next = GetCarForBuild();
  if (!next.empty()) {
    carID = GetCarID(next);
    // The next car does not start at once: it waits timeWait first, and CheckState then turns it
    // Idle.
    state = static_cast<int>(CarAssemblyState::Waiting);
    ResetTimerForWait();
    Save();
  } else {
    // The state is left as it was. With no car to build, CheckState clears isCanOpenWindow before
    // it would open the window.
    timeStamp = 0;
    timeStampRemind = 0;
    Save();
  }
}

int64_t CarTimeController::GetTimeInSec() const { return TimeStamp::Until(timeStamp, Now()); }
int64_t CarTimeController::GetTimeRemindInSec() const { return TimeStamp::Until(timeStampRemind, Now()); }
int64_t CarTimeController::GetTimeSkipCraftInSec() const { return TimeStamp::Until(timeStampWaitSkipCraft, Now()); }
void CarTimeController::ResetTimerForCraft() { timeStamp = Now() + timeCraft; }
void CarTimeController::ResetTimerForWait() { timeStamp = Now() + timeWait; }
// The reminder uses the same length, timeWait, as the pause between two cars.
void CarTimeController::ResetTimerForRemind() { timeStampRemind = Now() + timeWait; }
void CarTimeController::ResetTimerForSkipCraft() { timeStampWaitSkipCraft = Now() + timeWaitSkipCraft; }

std::string CarTimeController::GetTimerAsString() const {
  const int64_t r = GetTimeInSec();
  // Splits the seconds into hours, minutes and seconds: 3725 gives 1, 2 and 5.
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
