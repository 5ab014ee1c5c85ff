/*
 * Deals daily tasks into the window's slots, shows their progress and pays finished ones. The
 * state sits in ProgressStore under two sorts of key: goal, progress and reward by the kind's
 * name, and the dealt kind and claimed flag by slot number. Start checks the kinds, deals if the
 * day changed or the slots are broken, and calls UpdateState, which redraws everything from the
 * store. GetReward and UpdateTask change the store first and then call UpdateState again.
 * Replacing a task runs from Click_UpdateTask through the AdsFinished event to UpdateTask.
 */
#include "rewards/TaskController.h"

#include "core/Currency.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/AnalyticEvents.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

#include <algorithm>

void Task_::Describe(FieldVisitor& f) {
  f("Desc", Desc);
  f("minGoal", minGoal);
  f("maxGoal", maxGoal);
  f("typeReward", typeReward);
  f("baseReward", baseReward);
  f("name", name);
}

void TaskUIController::Describe(FieldVisitor& f) {
  f("desc", desc);
  f("progressText", progressText);
  f("progress", progress);
  f("imgReward", imgReward);
  f("reward", reward);
  f("getedReward", getedReward);
  f("getReward", getReward);
  f("rewardNoReady", rewardNoReady);
  f("getNewTask", getNewTask);
}

DUSTLINE_COMPONENT(TaskUIController)

namespace {
void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
std::string Key(const char* prefix, int slot) { return prefix + std::to_string(slot); }
}  // namespace

TaskController::TaskController() { RegisterMethod("UpdateTask", [this] { UpdateTask(); }); }

TaskController::~TaskController() {
  if (instance.Get() == this) instance = nullptr;
}

void TaskController::Describe(FieldVisitor& f) {
  f("taskItem", taskItem);
  f("taskList", taskList);
  f("avatarTask", avatarTask);
}

// A slot that was never dealt reads as kind 0, so two such slots look like a duplicate to
// SlotsValid.
int TaskController::StoredKind(int slot) { return ProgressStore::GetInt(Key("task", slot), 0); }

bool TaskController::CheckKinds() {
  for (Task_& kind : taskList) {
    // minGoal is mended first because the maxGoal check compares with it. A kind with 0 and 0
    // becomes 1 and 2, and as the upper end is excluded its goal is then 1.
    if (kind.minGoal < 1) {
      Log::Error("TaskController: {} minGoal {} is below 1; 1 is used", kind.name, kind.minGoal);
      kind.minGoal = 1;
    }
    if (kind.maxGoal <= kind.minGoal) {
      Log::Error("TaskController: {} maxGoal {} is not above minGoal {}; {} is used", kind.name, kind.maxGoal,
                 kind.minGoal, kind.minGoal + 1);
      kind.maxGoal = kind.minGoal + 1;
    }
  }
  // Each slot needs a kind of its own, so fewer kinds than slots can never be dealt validly.
  if (taskList.size() < taskItem.size()) {
    Log::Error("TaskController: {} task kinds cannot fill {} slots", taskList.size(), taskItem.size());
    return false;
  }
  return true;
}

bool TaskController::SlotsValid() const {
  std::vector<int> seen;
  for (size_t s = 0; s < taskItem.size(); ++s) {
    const int kind = StoredKind(static_cast<int>(s));
    if (kind < 0 || kind >= static_cast<int>(taskList.size())) return false;
    if (std::find(seen.begin(), seen.end(), kind) != seen.end()) return false;
    seen.push_back(kind);
  }
  return true;
}

void TaskController::Start() {
  instance = this;
  // Returns before dealing or drawing anything, so the stored tasks stay untouched.
  if (!CheckKinds()) return;
  const int today = DeviceClock::DayOfMonth();
  // The default 50 is no day of a month, so an empty store deals on the first start.
  if (ProgressStore::GetInt("taskDay", 50) != today) {
    SetTask();
    ProgressStore::SetInt("taskDay", today);
    ProgressStore::Save();
  } else if (!SlotsValid()) {
    // A stored slot outside the kinds, or one kind in two slots, cannot be shown.
    Log::Error("TaskController: the stored task slots are broken; the tasks are dealt again");
    SetTask();
  }
  UpdateState();
}

void TaskController::OnDestroy() {
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "UpdateTask");
}

void TaskController::Roll(const Task_& kind) {
  // With minGoal 50, maxGoal 100 and baseReward 100 the goal is 50 to 99; a goal of 60 stores a
  // reward of 6000. The reward is fixed here, and GetReward pays the stored value rather than
  // computing it again.
  const int goal = Random::Range(kind.minGoal, kind.maxGoal);
  ProgressStore::SetInt(kind.name + "progress", 0);
  ProgressStore::SetInt(kind.name + "goal", goal);
  ProgressStore::SetInt(kind.name + "reward", goal * kind.baseReward);
}

void TaskController::SetTask() {
  // UpdateState offers a new task only while this count is above 1, so 5 allows four replacements:
  // 5, 4, 3, 2, then 1 ends the offer.
  ProgressStore::SetInt("taskDayAds", 5);
  for (const Task_& kind : taskList) Roll(kind);
  std::vector<int> pool;
  for (int k = 0; k < static_cast<int>(taskList.size()); ++k) pool.push_back(k);
  // Draws without putting back: a picked kind leaves the pool, so no two slots share one. The loop
  // runs over the kinds, so it also stores entries past the visible slots; the other methods read
  // only as many as taskItem holds.
  for (int s = 0; s < static_cast<int>(taskList.size()) && !pool.empty(); ++s) {
    const int at = Random::Range(0, static_cast<int>(pool.size()));
    ProgressStore::SetInt(Key("task", s), pool[static_cast<size_t>(at)]);
    ProgressStore::SetBool(Key("getedRewardTask", s), false);
    pool.erase(pool.begin() + at);
  }
  ProgressStore::Save();
}

float TaskController::Fill(const Task_& kind) const {
  const int goal = ProgressStore::GetInt(kind.name + "goal", 0);
  if (goal <= 0) return 1;  // nothing to reach
  // Progress past the goal still counts as exactly full: 120 of 100 gives 1.
  return std::clamp(static_cast<float>(ProgressStore::GetInt(kind.name + "progress", 0)) / static_cast<float>(goal),
                    0.0f, 1.0f);
}

void TaskController::UpdateState() {
  // Gathers over the slots whether a finished task is unclaimed, and drives avatarTask after the
  // loop.
  bool waiting = false;
  for (size_t s = 0; s < taskItem.size(); ++s) {
    TaskUIController* slot = taskItem[s].Get();
    const int index = StoredKind(static_cast<int>(s));
    // Skips a slot that cannot be drawn and goes on with the others.
    if (slot == nullptr || index < 0 || index >= static_cast<int>(taskList.size())) continue;
    const Task_& kind = taskList[static_cast<size_t>(index)];
    const float fill = Fill(kind);
    if (slot->desc) slot->desc->text = Localisation::instance ? Localisation::instance->GetText(kind.Desc) : kind.Desc;
    if (slot->progressText)
      slot->progressText->text = std::to_string(ProgressStore::GetInt(kind.name + "progress", 0)) + "/" +
                                 std::to_string(ProgressStore::GetInt(kind.name + "goal", 0));
    if (slot->progress) slot->progress->fillAmount = fill;
    // Three cases follow: finished and claimed, which may offer a new task; finished and
    // unclaimed, which offers the reward; and still running.
    if (fill >= 1) {
      Show(slot->rewardNoReady, false);
      if (ProgressStore::GetBool(Key("getedRewardTask", static_cast<int>(s)), false)) {
        Show(slot->getReward, false);
        Show(slot->getNewTask, ProgressStore::GetInt("taskDayAds", 5) > 1);
      } else {
        Show(slot->getReward, true);
        Show(slot->getNewTask, false);
        // This method only raises the flag. GetReward lowers it before redrawing, and StatusTasks
        // reads it for the badge.
        canGetReward = true;
        waiting = true;
      }
    } else {
      Show(slot->rewardNoReady, true);
      Show(slot->getNewTask, false);
      // The getReward object is also shown for a running task; GetReward itself refuses while Fill
      // is below 1.
      Show(slot->getReward, true);
    }
    if (slot->reward) slot->reward->text = std::to_string(ProgressStore::GetInt(kind.name + "reward", 0));
    // All pictures go off first, since the slot may have shown a kind with another reward type
    // before.
    for (const Ref<GameObject>& image : slot->imgReward) Show(image, false);
    if (kind.typeReward >= 0 && kind.typeReward < static_cast<int>(slot->imgReward.size()))
      Show(slot->imgReward[static_cast<size_t>(kind.typeReward)], true);
  }
  if (avatarTask) avatarTask->SetActive(waiting);
}

void TaskController::GetReward(int slot) {
  if (slot < 0 || slot >= static_cast<int>(taskItem.size())) return;
  const int index = StoredKind(slot);
  if (index < 0 || index >= static_cast<int>(taskList.size())) return;
  const Task_& kind = taskList[static_cast<size_t>(index)];
  if (Fill(kind) < 1 || ProgressStore::GetBool(Key("getedRewardTask", slot), false)) return;
  // The flag is set before the payment, so a second call for this slot stops at the check above.
  ProgressStore::SetBool(Key("getedRewardTask", slot), true);
  const int value = ProgressStore::GetInt(kind.name + "reward", 0);
  // Through the currency change, so the hub's mirrors and labels stay the stored values.
  PlayerInfo::SetCurrency(kind.typeReward != 0 ? Currency::ExpSingle : Currency::MoneySingle, true, value);
  if (AnalyticEvents* analytics = AnalyticEvents::instance) {
    if (kind.typeReward != 0) {
      analytics->EXP(value, "daily_task", "", "DevToDev AccrualType Earned", "daily_task");
    } else {
      analytics->Coins(value, "daily_task", "", "DevToDev AccrualType Earned", "daily_task");
    }
  }
  ProgressStore::Save();
  // Lowered before the redraw, which raises it again if another slot still waits.
  canGetReward = false;
  UpdateState();
}

void TaskController::Click_UpdateTask(int slot) {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr || slot < 0 || slot >= static_cast<int>(taskItem.size())) return;
  // The AdsFinished handler takes no argument, so the slot is kept here until UpdateTask runs.
  updTask = slot;
  ads->Placement = "rew_daily_task";
  // A repeated click before the advert ends must not add a second handler, or one advert would
  // replace the task twice.
  if (!ads->AdsFinished.Contains(this, "UpdateTask")) ads->AdsFinished.Add(this, "UpdateTask", [this] { UpdateTask(); });
  ads->RewardedAds();
}

void TaskController::UpdateTask() {
  // Other requesters use the same event, so the handler is removed before anything else, even when
  // no kind is free below.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "UpdateTask");
  std::vector<int> candidates;
  for (int k = 0; k < static_cast<int>(taskList.size()); ++k) {
    bool shown = false;
    // The slot being replaced counts as shown too, so the new task always differs in kind from the
    // old one.
    for (size_t s = 0; s < taskItem.size(); ++s) shown = shown || StoredKind(static_cast<int>(s)) == k;
    if (!shown) candidates.push_back(k);
  }
  // Happens when there are no more kinds than slots. The return comes before taskDayAds is
  // lowered, so no replacement is used up.
  if (candidates.empty()) {
    Log::Error("TaskController: every task kind is shown; slot {} keeps its task", updTask);
    return;
  }
  ProgressStore::SetInt("taskDayAds", ProgressStore::GetInt("taskDayAds", 5) - 1);
  // The claimed flag belongs to the slot, not the kind; left set, the new task would count as
  // already claimed.
  ProgressStore::SetBool(Key("getedRewardTask", updTask), false);
  const int k = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
  // A kind that was shown earlier today may come back, so its counters start again from 0 with a
  // new goal.
  Roll(taskList[static_cast<size_t>(k)]);
  ProgressStore::SetInt(Key("task", updTask), k);
  ProgressStore::Save();
  UpdateState();
}

DUSTLINE_COMPONENT(TaskController)
DUSTLINE_METHOD(TaskController, GetReward)
DUSTLINE_METHOD(TaskController, Click_UpdateTask)

void StatusTasks::Describe(FieldVisitor& f) {
  f("canGetReward", canGetReward);
  f("i", i);
}

void StatusTasks::OnEnable() {
  // Starting from 0 the first enable already passes the check below. A stored -1 skips one enable:
  // the first gives 0 and returns, the second gives 1 and goes on.
  ++i;
  TaskController* tasks = TaskController::instance;
  if (tasks == nullptr || i <= 0) return;
  // Redraws first so that canGetReward is current when the badge reads it.
  tasks->UpdateState();
  Show(canGetReward, tasks->canGetReward);
}

DUSTLINE_COMPONENT(StatusTasks)
