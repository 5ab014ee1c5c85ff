// The first-run tutorial's steps, rollbacks, predicates, leave rules, money and
// hint panels, on small worlds named like the two tutorial levels.

#include "career/LocationsCatalogue.h"
#include "career/LocationsController.h"
#include "career/TutorialController.h"
#include "career/UI_Tutorial.h"
#include "core/Loading.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/physics.h"
#include "run/LevelController.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test starts from an emptied progress store and one fresh controller. The world is a member,
// so it exists before SetUp creates the Tutorial object in it. The plain pointer owns nothing: the
// object belongs to that world.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgressStore::DeleteAll();
    tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialController>();
  }
  void TearDown() override { ProgressStore::DeleteAll(); }
  // The active scene is a small world called `name`.
  void InScene(const std::string& name) {
    // The level holds no objects, so a test creates what it needs after this call. The controller
    // has to outlive the load, because the tests go on using the pointer taken in SetUp. A failed
    // ASSERT here ends only this helper, not the test that called it.
    const auto errors = SceneManager::LoadSceneFromText(R"({"objects": []})", name);
    ASSERT_TRUE(errors.empty());
    tutorial->scene = name;
  }
  // A level whose flag was never written reads 0, the same as one not done; finishing its part of
  // the tutorial writes 1.
  static int Flag(const char* scene) { return SettingsStore::GetInt(Loading::TutorialKey(scene), 0); }

  EngineWorld world;
  TutorialController* tutorial = nullptr;
};

TEST_F(TutorialTest, TheBootHandsItsDecisionToTheTutorial) {
  ASSERT_TRUE(Loading::tutorial.has_value());
  EXPECT_EQ(Loading::tutorial->firstLevel, "level_1");
  // With -1 the caller names no step and leaves the choice to the controller, which starts from
  // step 0 on an empty store.
  Loading::tutorial->InitTutorial(-1);
  EXPECT_TRUE(tutorial->isTutorial);
  // The scene load and the start of the hint panel need running frames, so the result can be
  // checked only after some simulated time.
  Engine::RunSeconds(1.2);
  // Step 0 loads the first level, whose hint panel starts step 1.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "level_1");
  EXPECT_EQ(tutorial->step, 1);
  // A different step number is passed on purpose: if the second call were obeyed, the step would
  // become 4.
  Loading::tutorial->InitTutorial(4);  // once per app run
  EXPECT_EQ(tutorial->step, 1);
}

// Steps and hint panels are numbered differently. Step 1 shows steps[0], step 2 hides it and shows
// no new one, and step 3 shows steps[1].
TEST_F(TutorialTest, StepsShowTheirHintsAndStepFourHandsOverToTheMenu) {
  InScene("level_1");
  auto* hints = GameObject::Create("Hints")->AddComponent<UI_Tutorial>();
  for (int i = 0; i < 5; ++i) hints->steps.emplace_back(GameObject::Create("Step" + std::to_string(i + 1)));
  tutorial->isTutorial = true;
  // NextStep moves on first and then acts, so starting at 0 makes the first call run step 1.
  tutorial->step = 0;
  tutorial->NextStep();
  EXPECT_TRUE(hints->steps[0]->ActiveSelf());
  tutorial->NextStep();
  EXPECT_FALSE(hints->steps[0]->ActiveSelf());
  tutorial->NextStep();
  EXPECT_EQ(tutorial->step, 3);
  EXPECT_TRUE(hints->steps[1]->ActiveSelf());
  // A hint that is not there: all hidden, nothing shown.
  hints->SetStep(9);
  for (const auto& hint : hints->steps) EXPECT_FALSE(hint->ActiveSelf());
  // This call enters step 4, which marks level_1 as done and leaves the money waiting to be paid.
  tutorial->NextStep();  // the level goes for the menu
  EXPECT_TRUE(tutorial->isNeedGetMoney);
  EXPECT_EQ(Flag("level_1"), 1);
}

// Step 9 is the stop after a crash. With isDead unset, NextStep from 8 passes over it to 10; with
// isDead set, the same call stops at 9.
TEST_F(TutorialTest, StepNineWaitsOnlyAfterACrashAndStepThirteenEndsTheTutorial) {
  InScene("level_2");
  tutorial->isTutorial = true;
  tutorial->step = 8;
  tutorial->NextStep();
  EXPECT_EQ(tutorial->step, 10);
  tutorial->isDead = true;
  tutorial->step = 8;
  tutorial->NextStep();
  EXPECT_EQ(tutorial->step, 9);
  tutorial->step = 12;
  // The key is stored as true first, and read back below with a default of true. The test
  // therefore passes only if step 13 really writes false; a missing key would fail it.
  ProgressStore::SetBool("isTutorial", true);
  tutorial->NextStep();
  EXPECT_FALSE(tutorial->isTutorial);
  EXPECT_FALSE(ProgressStore::GetBool("isTutorial", true));
  EXPECT_EQ(Flag("level_2"), 1);
}

TEST_F(TutorialTest, CrashesRollTheLessonBack) {
  // Each pair is the step of the crash and the step to resume from. The lesson falls back to the
  // start of its section: 7 and 8 return to 6, 10 and 11 to 8, while 4 is a start itself and
  // stays.
  for (auto [from, to] : {std::pair{2, 1}, {4, 4}, {5, 4}, {7, 6}, {8, 6}, {10, 8}, {11, 8}})
    EXPECT_EQ(TutorialController::RollbackStep(from), to) << from;
  InScene("level_2");
  tutorial->isTutorial = true;
  // From 10 the crash goes back to 8 and sets isDead, which is why the next tap stops at 9 instead
  // of going on to 10.
  tutorial->step = 10;
  tutorial->StepDead();  // no run controller here: no respawn, logged
  EXPECT_EQ(tutorial->step, 8);
  EXPECT_TRUE(tutorial->isDead);
  tutorial->NextStep();  // the crash panel's tap
  EXPECT_EQ(tutorial->step, 9);
}

TEST_F(TutorialTest, WhoMayTeachWhereAndWhen) {
  auto* hud = GameObject::Create("HUD")->AddComponent<UI_Controller>();
  // The first two rows differ only in the pause, which stops the teaching but not the tutorial
  // car. The level_2 rows show that a respawn at the tutorial point depends on the step: allowed
  // at 7, refused at 12. The last row repeats step 2 in an ordinary location, where everything is
  // refused.
  struct Case {
    const char* scene;
    int step;
    bool pause, canTutor, respawnHere, tutorCar;
  } cases[] = {
      {"level_1", 2, false, true, false, true},   {"level_1", 2, true, false, false, true},
      {"level_1", 5, false, false, false, false}, {"level_2", 3, false, false, false, false},
      {"level_2", 7, false, true, true, false},   {"level_2", 12, false, true, false, false},
      {"Location_1_3", 2, false, false, false, false},
  };
  tutorial->isTutorial = true;
  for (const Case& c : cases) {
    tutorial->scene = c.scene;
    tutorial->step = c.step;
    hud->isPause = c.pause;
    EXPECT_EQ(tutorial->isCanTutor(), c.canTutor) << c.scene << " " << c.step;
    EXPECT_EQ(tutorial->isCanRespawnInTutorPoint(), c.respawnHere) << c.scene << " " << c.step;
    EXPECT_EQ(tutorial->isCanSpawnTutorialCar(), c.tutorCar) << c.scene << " " << c.step;
  }
  tutorial->step = 3;
  // God mode takes the scene as an argument, so it doesn't depend on the scene left over from the
  // table.
  EXPECT_TRUE(tutorial->IsGodMode("level_1"));
  EXPECT_FALSE(tutorial->IsGodMode("Location_1_3"));
  tutorial->step = 5;
  EXPECT_FALSE(tutorial->IsGodMode("level_2"));
  // The controller's scene is still Location_1_3 from the last row, so these answers follow from
  // the step alone.
  for (auto [step, paused] : {std::pair{3, true}, {4, false}, {10, true}, {11, false}}) {
    tutorial->step = step;
    EXPECT_EQ(tutorial->IsFuelPaused(), paused) << step;
  }
}

TEST_F(TutorialTest, LeavingALevelMarksItsPartDone) {
  InScene("level_1");
  tutorial->isTutorial = true;
  tutorial->step = 2;
  // Leaving at step 2 jumps to 4 and sets the flag without running step 4, so no money becomes
  // due.
  tutorial->LeaveLevel();
  EXPECT_EQ(tutorial->step, 4);
  EXPECT_EQ(Flag("level_1"), 1);
  EXPECT_FALSE(tutorial->isNeedGetMoney);  // only step 4 itself pays
  InScene("level_2");
  tutorial->LeaveLevel();
  EXPECT_FALSE(tutorial->isTutorial);
  EXPECT_EQ(Flag("level_2"), 1);
}

TEST_F(TutorialTest, TheMoneyComesOnceAndTheSkipCountsBothLevels) {
  // The skip must be set before InitTutorial, which reads it to decide whether to start at all.
  // Instead of starting, it marks both levels as done and makes the money due.
  tutorial->isTutorialSkip = true;
  tutorial->InitTutorial(-1);
  EXPECT_FALSE(tutorial->isTutorial);
  EXPECT_EQ(Flag("level_1"), 1);
  EXPECT_EQ(Flag("level_2"), 1);
  ASSERT_TRUE(tutorial->isNeedGetMoney);
  // Only the difference is checked, so the starting balance doesn't matter. Two payments must add
  // 1500, not 3000.
  const int before = ProgressStore::GetInt("money", 0);
  tutorial->PayMoney();
  tutorial->PayMoney();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), before + 1500);
}

TEST_F(TutorialTest, AnyOtherLocationSwitchesTheTutorialOffForTheRun) {
  LocationsController locations;
  locations.areasData = LocationsCatalogue::LoadDefault();
  LocationsController::instance = &locations;
  locations.LoadData("", "");
  tutorial->isTutorial = true;
  tutorial->step = 4;
  // Location_1_2 is the location that goes with level_2, so loading it keeps the tutorial running.
  locations.locationCurr = locations.GetLocationProgress("Location_1_2");
  GameObject::Create("Hints")->AddComponent<UI_Tutorial>();  // the second level's hint panels
  tutorial->OnSceneLoaded("level_2");
  EXPECT_TRUE(tutorial->isTutorial);
  locations.locationCurr = locations.GetLocationProgress("Location_1_3");
  tutorial->OnSceneLoaded("Location_1_3");
  EXPECT_FALSE(tutorial->isTutorial);
  EXPECT_EQ(tutorial->step, 4);  // and the next start waits at step 4 again: no flag was set
  EXPECT_EQ(Flag("level_2"), 0);
  // The controller lives on this test's stack, so the global pointer must be cleared before it
  // goes out of scope.
  LocationsController::instance = nullptr;
}

TEST_F(TutorialTest, TheSkipButtonAnswersAfterASecondOfGameTime) {
  GameObject* panel = GameObject::Create("Step2");
  // The panel is switched off while it is put together, so that the button is already assigned
  // when activation locks it.
  panel->SetActive(false);
  auto* skip = panel->AddComponent<TutorStep2Controller>();
  skip->stepSkip = GameObject::Create("btnSkip", panel->transform)->AddComponent<Button>();
  panel->SetActive(true);
  EXPECT_FALSE(skip->stepSkip->IsInteractable());
  // The time adds up over the calls: 0.9 is still short of a second, and 0.2 more makes 1.1.
  skip->Step(0.9f);
  EXPECT_FALSE(skip->stepSkip->IsInteractable());
  skip->Step(0.2f);
  EXPECT_TRUE(skip->stepSkip->IsInteractable());
}

TEST_F(TutorialTest, SlowMotionEasesDownAndBackAndTheLessonHoldsTheCar) {
  InScene("level_2");
  GameObject* car = GameObject::Create("Car");
  car->tag = "Player";
  car->AddComponent<Rigidbody>();
  auto* rules = car->AddComponent<VehicleRules>();
  tutorial->isTutorial = true;
  tutorial->step = 5;
  tutorial->NextStep();  // hint 3 in slow motion
  // Each call gets the game time of one frame at 60 per second, which shrinks with the time scale:
  // at 0.001 it is about 0.000017 seconds. The limit on the loop turns an easing that never ends
  // into a failed check instead of a hang.
  for (int i = 0; i < 400 && Time::timeScale > 0.001f; ++i) tutorial->Step(Time::timeScale / 60);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
  EXPECT_TRUE(tutorial->pid);  // the car is held upright while the lessons run
  EXPECT_EQ(rules->Body()->interpolation, RigidbodyInterpolation::Interpolate);
  tutorial->NextStep();  // 7: slow motion off
  for (int i = 0; i < 2000 && Time::timeScale < 1; ++i) tutorial->Step(Time::timeScale / 60);
  EXPECT_EQ(Time::timeScale, 1);
  // The quiet steps: no fuel at 10, no tricks at 10 and 11.
  tutorial->step = 10;
  EXPECT_TRUE(tutorial->IsFuelPaused());
  EXPECT_TRUE(tutorial->IsTrickPaused());
  // The exact comparison is intended: at step 10 nothing may be taken from the 30, while the same
  // call at step 5 must lower it.
  const float fuel = rules->fuel = 30;
  rules->FuelStep(1, 1);
  EXPECT_EQ(rules->fuel, fuel);
  tutorial->step = 5;
  rules->FuelStep(1, 1);
  EXPECT_LT(rules->fuel, fuel);
}

TEST_F(TutorialTest, ARestartRearmsTheTriggersAndStartsTheLevelsPartAgain) {
  InScene("level_2");
  auto* level = GameObject::Create("Level")->AddComponent<LevelController>();
  level->tutorialCheckpoints = GameObject::Create("TutorialTriggers");
  auto* trigger = GameObject::Create("Hint3", level->tutorialCheckpoints->transform)->AddComponent<TutorialCheckpoint>();
  trigger->isActive = false;
  tutorial->isTutorial = true;
  // A restart goes back further than a crash: from 7 it returns to 5, where a crash returns to 6.
  // The step decides the part, since 2 goes back to 1 although level_2 is loaded.
  for (auto [from, to] : {std::pair{7, 5}, {2, 1}}) {
    tutorial->step = from;
    tutorial->ResetTutorial();
    EXPECT_EQ(tutorial->step, to) << from;
    EXPECT_TRUE(trigger->isActive);
    // Switched off again so that the second round has to rearm the trigger itself.
    trigger->isActive = false;
  }
}

}  // namespace
