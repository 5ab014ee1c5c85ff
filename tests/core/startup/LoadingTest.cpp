/*
 * Follows start-up from the boot objects to either the menu or the tutorial's first level. Loading
 * waits for CheckInternet to have a settled verdict, then combines the tutorial hook with the two
 * stored level flags to choose where to go. The flags and the hook must therefore be in place
 * before Boot() or the scene load. Offline counts as settled; only a pending verdict holds the
 * game back.
 */
#include "core/CheckInternet.h"
#include "core/Loading.h"
#include "core/stores/SettingsStore.h"
#include "core/startup/StartupFixture.h"
#include "FinishedTutorial.h"

#include <vector>

namespace {

struct LoadingTest : StartupFixture {
  std::vector<int> tutorialSteps;

  void ArmTutorial() {
    // The hook records each step it is handed, so a test can compare the calls and their order.
    Loading::tutorial = Loading::Tutorial{"level_1", "level_2", [this](int step) { tutorialSteps.push_back(step); }};
  }
  Loading* Boot() {
    // Spawned first because Loading reads its verdict through CheckInternet::instance.
    Spawn<CheckInternet>("CheckInternet");
    return Spawn<Loading>("Loading");
  }
};

TEST_F(LoadingTest, WaitsWhileTheVerdictIsPending) {
  // The script must be in place before Verify() is called, so that this very request hangs and the
  // verdict stays pending.
  reachability->Script("Verify").Never();
  reachability->Verify();
  Loading* loading = Boot();
  Engine::RunSeconds(5);
  EXPECT_FALSE(loading->isLoaded);
  EXPECT_NE(SceneManager::GetActiveScene().name, "menu");
}

TEST_F(LoadingTest, TheTutorialFlagsDecideWhereStartUpGoes) {
  struct Case {
    bool hasTutorial;
    int first, second;
    std::vector<int> steps;
    bool menu;
  };
  // An unfinished first level starts the tutorial with step -1, whatever the second flag says.
  // With only the first finished, step 4 is armed and the menu still loads. The last row also
  // relies on Restart() dropping the hook armed by the rows before it.
  const Case cases[] = {
      {true, 1, 1, {}, true},
      {true, 1, 0, {4}, true},
      {true, 0, 0, {-1}, false},
      {true, 0, 1, {-1}, false},
      {false, 0, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasTutorial << c.first << c.second);
    Restart();
    tutorialSteps.clear();
    if (c.hasTutorial) ArmTutorial();
    SettingsStore::SetInt("level_1 tutorial", c.first);
    SettingsStore::SetInt("level_2 tutorial", c.second);
    LogCapture log;
    Ref<Loading> loading = Boot();
    Engine::StepFrames(5);
    // The boot scene's objects go with the menu load; a tutorial start keeps them.
    if (!c.menu) {
      ASSERT_TRUE(loading);
      EXPECT_TRUE(loading->isLoaded);
    }
    // The status line is logged at error level even for a verified net, so an error here is no
    // sign of failure.
    EXPECT_TRUE(log.Contains("CheckInternet.instance.irv.status: NetVerified", LogLevel::Error));
    EXPECT_EQ(tutorialSteps, c.steps);
    EXPECT_EQ(SceneManager::GetActiveScene().name == "menu", c.menu);
  }
}

TEST_F(LoadingTest, AnOfflineVerdictStillMovesOnToTheMenu) {
  reachability->SetVerdict(ReachabilityStatus::Offline);
  LogCapture log;
  Boot();
  Engine::StepFrames(5);
  EXPECT_TRUE(log.Contains("irv.status: Offline"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "menu");
  EXPECT_FALSE(CheckInternet::instance->internet());
}

TEST_F(LoadingTest, TheDecisionTable) {
  EXPECT_EQ(Loading::Decide(true, 0, 0), Loading::Decision::StartTutorial);
  // A first flag of 2 counts as finished just as 1 does.
  EXPECT_EQ(Loading::Decide(true, 2, 0), Loading::Decision::ArmLaterStepAndMenu);
  EXPECT_EQ(Loading::Decide(true, 1, 1), Loading::Decision::Menu);
  EXPECT_EQ(Loading::Decide(false, 0, 0), Loading::Decision::Menu);
}

TEST_F(LoadingTest, TheDeveloperResetClearsBothStoresBeforeAnythingReadsThem) {
  ProgressStore::SetInt("money", 500);
  SettingsStore::SetString("lang", "ru");
  GameObject* go = GameObject::Create("Loading");
  // Inactive while the field is set, so the component's start-up code already sees isDeletePrefs.
  // Activating the object then runs the reset at once, without a frame.
  go->SetActive(false);
  auto* loading = go->AddComponent<Loading>();
  loading->isDeletePrefs = true;
  go->SetActive(true);
  EXPECT_FALSE(ProgressStore::HasKey("money"));
  EXPECT_FALSE(SettingsStore::HasKey("lang"));
}

TEST_F(LoadingTest, TheBootSceneLoadsCleanAndReachesTheMenu) {
  // Without the finished flags this boot would go to level_1, as in the next test.
  StoreFinishedTutorial();
  const auto errors = SceneManager::LoadSceneFromFile(std::string(DUSTLINE_DATA_DIR) + "/scenes/boot.json");
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(CheckInternet::instance);
  Engine::StepFrames(5);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "menu");
  EXPECT_TRUE(CheckInternet::instance);  // kept across the load
}

TEST_F(LoadingTest, ANewPlayersBootStartsTheTutorialInItsFirstLevel) {
  const auto errors = SceneManager::LoadSceneFromFile(std::string(DUSTLINE_DATA_DIR) + "/scenes/boot.json");
  EXPECT_TRUE(errors.empty()) << errors.front();
  Engine::RunSeconds(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level_1");
}

}  // namespace
