/*
 * Runs the daily reward calendar: it decides when the next day can be claimed, opens the hub
 * window and moves on after a claim. One instance survives scene changes, and a duplicate marks
 * itself and is destroyed in Awake. LoadData prepares the stored state, and each load of the menu
 * scene then opens the window for a new calendar or a due reward. SetNextReward starts the next
 * wait and saves it.
 */
#include "rewards/DRController.h"

#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"


DRController::DRController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    // Only marked here; Awake destroys the game object, and the flag keeps the duplicate from
    // subscribing or opening a window until then.
    destroyed = true;
  }
}

DRController::~DRController() {
  if (instance.Get() == this) instance = nullptr;
}

int64_t DRController::Now() { return GameClock::NowUnixOrMin(); }

// A stamp equal to the current time already counts as due.
bool DRController::IsAvailable() const { return TimeStamp::Until(dailyRewardTimeStamp, Now()) <= 0; }

std::string DRController::GetTimerAsString() const {
  return TimerText::DaysHoursMinutesSeconds(TimeStamp::Until(dailyRewardTimeStamp, Now()));
}

namespace {
// The hub's calendar window, shown or hidden; none outside the menu.
GameObject* Window() {
  GameObject* hub = GameObject::Find("Hub");
  Transform* window = hub != nullptr ? hub->transform->Find("winDailyRewards") : nullptr;
  return window != nullptr ? window->gameObject : nullptr;
}
}  // namespace

void DRController::OpenWindow() {
  // Set even when no window is found, since the hub exists only in the menu.
  windowOpen = true;
  // Once shown, the calendar is no longer new, so later menu loads open it only when a reward is
  // due.
  isNew = false;
  if (GameObject* window = Window()) window->SetActive(true);
}

void DRController::LoadData() {
  // Must be read before the writes below, which create both keys and would make each calendar look
  // old.
  isNew = !ProgressStore::HasKey("rewardCurr") || !ProgressStore::HasKey("dailyRewardTimeStamp");
  dailyRewardTimeStamp = ProgressStore::GetLong("dailyRewardTimeStamp", Now());
  // An index from another device's text may lie outside this calendar.
  if (rewardCurr < 0 || (!rewardList.empty() && rewardCurr >= static_cast<int>(rewardList.size()))) rewardCurr = 0;
  ProgressStore::SetInt("rewardCurr", rewardCurr);
  ProgressStore::SetLong("dailyRewardTimeStamp", dailyRewardTimeStamp);
  ProgressStore::Save();
  // A new calendar is not opened here; OnMenuLoaded opens it once isLoaded is set.
  if (!isNew && IsAvailable() && (UI_Garage_controller::instance != nullptr || Window() != nullptr)) OpenWindow();
  isLoaded = true;
}

void DRController::OnMenuLoaded() {
  if (destroyed) return;
  if (isNew) {
    if (isLoaded) OpenWindow();
  } else if (isLoaded && IsAvailable()) {
    OpenWindow();
  }
}

void DRController::SetNextReward() {
  // The wait is a full 24 hours from this call, not until midnight.
  dailyRewardTimeStamp = Now() + 86400;
  // In a calendar of seven days, index 6 becomes 7 and wraps to 0.
  ++rewardCurr;
  if (rewardCurr >= static_cast<int>(rewardList.size())) rewardCurr = 0;  // also for an empty calendar
  ProgressStore::SetInt("rewardCurr", rewardCurr);
  ProgressStore::SetLong("dailyRewardTimeStamp", dailyRewardTimeStamp);
  ProgressStore::Save();
}

void DRController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  // Keeps the object alive across scene loads, so the subscription made in Start sees each return
  // to the menu.
  Object::DontDestroyOnLoad(gameObject);
  rewardList = RewardItemForm::ResolveList(rewardDays, "DRController rewardList");
  if (rewardList.empty()) Log::Error("DRController: the calendar has no days; nothing can be claimed");
}

void DRController::Describe(FieldVisitor& f) { f("rewardList", rewardDays); }

void DRController::Start() {
  if (destroyed) return;
  SceneManager::sceneLoaded.Add(this, "OnMenuLoaded", [this](Scene scene, LoadSceneMode) {
    if (scene.name == "menu") OnMenuLoaded();
  });
}

// The handler captures this, so it has to be removed before the object goes.
void DRController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnMenuLoaded"); }

DUSTLINE_COMPONENT(DRController)
