// The daily calendar on the real boot and menu scenes: a new player finds it
// open at the first menu, claims day 1, and the clock step makes day 2 due.
#include "ClockedStartFixture.h"
#include "FinishedTutorial.h"

#include "app/ClockSteps.h"
#include "core/stores/ProgressStore.h"
#include "online/StartupJob.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/host_config.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "rewards/DRController.h"
#include "rewards/StuffController.h"
#include "rewards/TaskController.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CalendarRoadTest : public ClockedStartFixture {
 protected:
  // Paths are relative to the "Hub" object, which is looked up afresh on each call, so the helper
  // keeps working after the menu scene is loaded again.
  GameObject* At(const std::string& path) {
    GameObject* hub = GameObject::Find("Hub");
    Transform* t = hub != nullptr ? hub->transform->Find(path) : nullptr;
    return t != nullptr ? t->gameObject : nullptr;
  }
  std::string TextAt(const std::string& path) {
    GameObject* g = At(path);
    Text* text = g != nullptr ? g->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->text : "<none>";
  }
  // False can mean a missing object, a missing button or a click that was not accepted; the
  // callers that need the press assert on it.
  bool Tap(const std::string& path) {
    GameObject* g = At(path);
    Button* button = g != nullptr ? g->GetComponent<Button>() : nullptr;
    return button != nullptr && button->Click();
  }

};

// Walks one calendar cycle: claim day 1, see day 2 locked behind a countdown, then move the clock
// and see it unlocked.
TEST_F(CalendarRoadTest, NewPlayerClaimsDayOneAndDayTwoComesDueAfterADay) {
  std::string error;
  // Has to be stored before the start-up job runs, otherwise start-up would not go to the menu.
  StoreFinishedTutorial();
  ASSERT_TRUE(StartupJob::Run(20, error)) << error;
  Engine::RunSeconds(4);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "menu");
  ASSERT_TRUE(Tap("gdrp/Win/Agree"));

  // Each scene problem is reported as its own failure without ending the test.
  for (const std::string& problem : SceneManager::LastLoadErrors()) ADD_FAILURE() << problem;
  // Due at once for a new player: the window opens by itself at the first menu load
  // after the calendar loaded (coming back from a run, say).
  ASSERT_TRUE(DRController::instance->isLoaded);
  ASSERT_TRUE(SceneManager::LoadScene("menu"));
  Engine::StepFrames(2);
  ASSERT_NE(At("winDailyRewards"), nullptr);
  ASSERT_TRUE(At("winDailyRewards")->ActiveInHierarchy());
  EXPECT_EQ(TextAt("winDailyRewards/txt_Day"), "Day 1");
  EXPECT_EQ(TextAt("winDailyRewards/txt_Reward_Name"), "Coins");
  EXPECT_EQ(TextAt("winDailyRewards/txt_Reward_Num"), "x500");
  EXPECT_EQ(At("winDailyRewards/Days")->transform->ChildCount(), 7);
  EXPECT_TRUE(At("winDailyRewards/Days")->transform->GetChild(0)->Find("Available")->gameObject->ActiveSelf());

  // Rewards are measured against the balance read here, so the starting money does not matter.
  const int money = ProgressStore::GetInt("money", 0);
  // The claim button brings up the popup with the amount; the balance is compared only after the
  // popup's take button.
  ASSERT_TRUE(Tap("winDailyRewards/go_getRewardBtn"));
  EXPECT_EQ(TextAt("winDailyRewards/go_WinReward/txt_WinReward_Num"), "x500");
  ASSERT_TRUE(Tap("winDailyRewards/go_WinReward/btnTake"));
  Engine::RunSeconds(2);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), money + 500);
  EXPECT_EQ(TextAt("winDailyRewards/txt_Day"), "Day 2");
  EXPECT_FALSE(At("winDailyRewards/go_getRewardBtn")->ActiveSelf());
  EXPECT_TRUE(At("winDailyRewards/Days")->transform->GetChild(0)->Find("Received")->gameObject->ActiveSelf());
  // The text is days, hours, minutes and seconds. The prefix accepts 23:59:50 to 23:59:59, which
  // leaves room for the two seconds just run, about 23:59:58.
  EXPECT_EQ(TextAt("winDailyRewards/go_Timer/txt_Timer").rfind("00:23:59:5", 0), 0u)
      << TextAt("winDailyRewards/go_Timer/txt_Timer");
  // A second tap on the popup's button after the claim grants nothing more.
  At("winDailyRewards/go_WinReward")->SetActive(true);
  // The result of the tap is not checked, since only the unchanged balance matters.
  Tap("winDailyRewards/go_WinReward/btnTake");
  EXPECT_EQ(ProgressStore::GetInt("money", 0), money + 500);

  // 86400 seconds is one full day, so the countdown must stand at zero and the claim button must
  // be back.
  ASSERT_TRUE(ClockSteps::Forward(86400));
  Engine::RunSeconds(2);
  EXPECT_EQ(TextAt("winDailyRewards/go_Timer/txt_Timer"), "00:00:00:00");
  EXPECT_TRUE(At("winDailyRewards/go_getRewardBtn")->ActiveSelf());
}

// Takes the free item once, then checks that the advert items can only be taken in order, starting
// with the first.
TEST_F(CalendarRoadTest, FreeStuffGivesTheFreeItemAndTheAdvertTrackInTurn) {
  std::string error;
  StoreFinishedTutorial();
  ASSERT_TRUE(StartupJob::Run(20, error)) << error;
  Engine::RunSeconds(4);
  ASSERT_TRUE(Tap("gdrp/Win/Agree"));
  // The calendar opens by itself for a new player, so it is put away before the other window is
  // used.
  At("winDailyRewards")->SetActive(false);
  GameObject* window = At("win_Stuff");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);  // the hub's stuff button opens it
  Engine::StepFrames(2);
  EXPECT_EQ(TextAt("win_Stuff/Free/txt_Num"), "x300");

  const int money = ProgressStore::GetInt("money", 0);
  ASSERT_TRUE(Tap("win_Stuff/Free/btnGet"));
  EXPECT_EQ(ProgressStore::GetInt("money", 0), money + 300);
  EXPECT_TRUE(At("win_Stuff/winRewardReceived")->ActiveSelf());
  EXPECT_EQ(TextAt("win_Stuff/winRewardReceived/rewardReceived_Num"), "x300");
  EXPECT_TRUE(At("win_Stuff/btnFreeNotActive")->ActiveSelf());
  EXPECT_EQ(TextAt("win_Stuff/btnFreeNotActive/txt_Timer_Free"), "00:00:00") << "a whole day left reads as hours within it";
  Tap("win_Stuff/Free/btnGet");  // taken already: nothing more
  EXPECT_EQ(ProgressStore::GetInt("money", 0), money + 300);

  Tap("win_Stuff/Ad1/btnGet");  // out of turn: refused, no advert
  Engine::StepFrames(5);
  // `currItemID` is the advert item whose turn it is; tapping item 1 while it is 0 must not move
  // it.
  EXPECT_EQ(StuffController::instance->currItemID, 0);
  ASSERT_TRUE(Tap("win_Stuff/Ad0/btnGet"));
  Engine::StepFrames(5);  // the advert plays and pays
  EXPECT_EQ(StuffController::instance->currItemID, 1);
  // Counted from the balance before the free item: 300 for that one plus 500 for the first advert.
  EXPECT_EQ(ProgressStore::GetInt("money", 0), money + 800);
  EXPECT_TRUE(At("win_Stuff/Ad0/btnGot")->ActiveSelf());
  EXPECT_TRUE(At("win_Stuff/foot")->ActiveSelf());
  const std::string left = TextAt("win_Stuff/foot/txt_Timer_AD");
  // The next advert item waits twelve hours. Depending on whether a second has ticked over since
  // the payout, the text is still the full time or just below it.
  EXPECT_TRUE(left == "12:00:00" || left.rfind("11:59:5", 0) == 0) << left;
}

// Follows slot 0 through its whole life: dealt, completed, claimed, refused a second time and
// replaced after an advert. The other two slots serve to prove that no kind is dealt twice.
TEST_F(CalendarRoadTest, DailyTasksAreDealtClaimedOnceAndReplacedForAnAdvert) {
  std::string error;
  StoreFinishedTutorial();
  ASSERT_TRUE(StartupJob::Run(20, error)) << error;
  Engine::RunSeconds(4);
  ASSERT_TRUE(Tap("gdrp/Win/Agree"));
  At("winDailyRewards")->SetActive(false);
  At("winTasks")->SetActive(true);  // the hub's task button opens it
  Engine::StepFrames(2);
  TaskController* tasks = TaskController::instance;
  ASSERT_NE(tasks, nullptr);
  // The default 50 is no day of a month, so a key that was never written fails here.
  EXPECT_EQ(ProgressStore::GetInt("taskDay", 50), DeviceClock::DayOfMonth());
  std::vector<int> kinds;
  for (int s = 0; s < 3; ++s) kinds.push_back(TaskController::StoredKind(s));
  for (int s = 0; s < 3; ++s) {
    EXPECT_GE(kinds[s], 0);
    EXPECT_LT(kinds[s], 10);
    // Compares each slot with the ones before it, which covers all three pairs.
    for (int t = 0; t < s; ++t) EXPECT_NE(kinds[s], kinds[t]);
  }
  // A reference into the controller's list, used until the end of the test; it holds only as long
  // as the list is not resized.
  const Task_& first = tasks->taskList[static_cast<size_t>(kinds[0])];
  const int goal = ProgressStore::GetInt(first.name + "goal", 0);
  EXPECT_GE(goal, first.minGoal);
  // The upper bound is exclusive: a range of 5 to 9 deals goals from 5 to 8.
  EXPECT_LT(goal, first.maxGoal);
  EXPECT_EQ(ProgressStore::GetInt(first.name + "reward", 0), goal * first.baseReward);
  EXPECT_EQ(TextAt("winTasks/Task0/progressText"), "0/" + std::to_string(goal));

  // The runs raise the counter; the slot can then be claimed, once.
  ProgressStore::SetInt(first.name + "progress", goal);
  // Called directly so that the flag and the hub's marker follow the counter that was just
  // written.
  tasks->UpdateState();
  EXPECT_TRUE(tasks->canGetReward);
  EXPECT_TRUE(At("winTasks/avatarTask")->ActiveSelf());
  // The kind that was dealt decides the currency, so the test picks the key to watch from the task
  // itself: experience for a nonzero type, money for 0.
  const char* key = first.typeReward != 0 ? "exp" : "money";
  const int before = ProgressStore::GetInt(key, 0);
  ASSERT_TRUE(Tap("winTasks/Task0/getReward"));
  EXPECT_EQ(ProgressStore::GetInt(key, 0), before + goal * first.baseReward);
  EXPECT_FALSE(At("winTasks/Task0/getReward")->ActiveSelf());
  EXPECT_TRUE(At("winTasks/Task0/getNewTask")->ActiveSelf());
  // Goes past the hidden button straight to the method, which has to refuse by itself.
  tasks->GetReward(0);  // claimed already
  EXPECT_EQ(ProgressStore::GetInt(key, 0), before + goal * first.baseReward);

  ASSERT_TRUE(Tap("winTasks/Task0/getNewTask"));
  Engine::StepFrames(5);  // the advert pays
  const int replaced = TaskController::StoredKind(0);
  EXPECT_NE(replaced, kinds[0]);
  EXPECT_NE(replaced, kinds[1]);
  // The new kind must differ from the one it replaces as well as from those in the other two
  // slots.
  EXPECT_NE(replaced, kinds[2]);
  EXPECT_EQ(ProgressStore::GetInt("taskDayAds", 0), 4);
  // The default is true, so this passes only if the replacement really stored the flag as false;
  // otherwise the new task would count as claimed.
  EXPECT_FALSE(ProgressStore::GetBool("getedRewardTask0", true));
}

// Runs the controller alone in an empty world, without the scenes, on stored data and designer
// values that are deliberately out of range.
TEST(TaskControllerTest, BrokenStoredSlotsAndGoalRangesAreMended) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  // With today's day stored, a change of day is no reason to deal the slots again, so the bad slot
  // itself has to be noticed.
  ProgressStore::SetInt("taskDay", DeviceClock::DayOfMonth());
  ProgressStore::SetInt("task0", 12);  // outside the ten kinds
  TaskController* tasks = GameObject::Create("Tasks")->AddComponent<TaskController>();
  for (int k = 0; k < 10; ++k) {
    Task_ kind;
    kind.name = "kind" + std::to_string(k);
    // Kind 0 gets the empty range 0 to 0, the other nine a usable 5 to 9.
    kind.minGoal = k == 0 ? 0 : 5;
    kind.maxGoal = k == 0 ? 0 : 9;
    tasks->taskList.push_back(kind);
  }
  tasks->taskItem.push_back(GameObject::Create("Slot")->AddComponent<TaskUIController>());
  // Capturing starts before the first frame, in which the controller is expected to report both
  // problems.
  LogCapture log;
  Engine::StepFrames(1);
  EXPECT_TRUE(log.Contains("broken", LogLevel::Error));
  EXPECT_TRUE(log.Contains("minGoal 0", LogLevel::Error));
  EXPECT_GE(TaskController::StoredKind(0), 0);
  EXPECT_LT(TaskController::StoredKind(0), 10);
  EXPECT_EQ(tasks->taskList[0].minGoal, 1);
  // The mended range 1 to 2 has an exclusive end, so it leaves exactly one possible goal, 1.
  EXPECT_EQ(tasks->taskList[0].maxGoal, 2);
}

}  // namespace
