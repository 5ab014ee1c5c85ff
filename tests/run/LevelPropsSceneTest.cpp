// The props of the shipped locations through their real scenes: crates burst
// and a pickup taken on the way, pumpkins counted and saved, and the push crate
// back at its start after a restart.

#include "app/RunJob.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "career/LocationRunJob.h"
#include "run/CollisionController.h"
#include "run/Dynamic_Platform.h"
#include "run/Elevator.h"
#include "run/LevelController.h"
#include "run/MoneyObj.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"
#include "run/Winch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A shipped location in a fresh world over an empty store; whatever a test left
// (the scripted driver's hook, stored progress) goes when it ends, passed or not.
struct LevelSceneTest : ::testing::Test {
  EngineWorld world;
  void SetUp() override { ProgressStore::DeleteAll(); }
  void TearDown() override {
    Engine::SetInputHook({});
    ProgressStore::DeleteAll();
  }
  // Loads the location and hands its car to the scripted driver (full throttle).
  static bool Drive(const char* scene) {
    if (!SceneManager::LoadScene(scene)) return false;
    Engine::StepFrames(1);
    Engine::SetInputHook(RunJob::DriveStep);
    return true;
  }
};
using LevelPropsScene = LevelSceneTest;
using LevelCoinsScene = LevelSceneTest;
using LevelWeatherScene = LevelSceneTest;

struct Props {
  const char* scene;
  const char* line;
  int pumpkins;
};

class LevelProps : public LevelSceneTest, public ::testing::WithParamInterface<Props> {};

TEST_P(LevelProps, MetOnTheWayToTheFinish) {
  const Props& c = GetParam();
  ASSERT_TRUE(SceneManager::LoadScene(c.scene));
  std::string error;
  auto report = RunJob::DriveLoaded(60, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->ending, "finish");
  EXPECT_EQ(report->props, c.line);
  EXPECT_EQ(ProgressStore::GetInt("Pumpkins"), c.pumpkins);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelProps,
                         ::testing::Values(Props{"Location_2_1", "props: lift rides 1, crates burst 0, pickups 0, pumpkins 0", 0},
                                           Props{"Location_1_4", "props: lift rides 0, crates burst 3, pickups 1, pumpkins 0", 0},
                                           Props{"Location_1_5", "props: lift rides 0, crates burst 0, pickups 0, pumpkins 3", 3}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(LevelPropsScene, PushCrateBackAtItsStartAfterARestart) {
  ASSERT_TRUE(SceneManager::LoadScene("Location_1_8"));
  Engine::StepFrames(2);
  ASSERT_TRUE(LevelController::instance && LevelController::instance->questParent_Push);
  Transform* found = LevelController::instance->questParent_Push->transform->Find("Crate");
  ASSERT_NE(found, nullptr);
  GameObject* crate = found->gameObject;
  Rigidbody* body = crate->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->Position().x, 18, 1e-3);
  body->SetPosition(Vector3{40, 5, 0});
  body->SetVelocity(Vector3{10, 0, 0});
  Engine::RunSeconds(0.2);
  LevelController::instance->RestartGame();
  EXPECT_NEAR(body->Position().x, 18, 1e-3);
  EXPECT_NEAR(body->Velocity().Magnitude(), 0, 1e-3);
}

// Location_2_1 starts in a pit on a lift: boxed in, raised to the ledge, let out;
// a restart brings the lift down under the new car and it rides again.
TEST_F(LevelPropsScene, StartLiftRidesAgainAfterARestart) {
  ASSERT_TRUE(Drive("Location_2_1"));
  Elevator* lift = Object::FindObjectOfType<Elevator>();
  ASSERT_NE(lift, nullptr);
  Engine::RunSeconds(0.5);
  EXPECT_TRUE(lift->border->ActiveSelf());  // the car stands on it: boxed in
  Engine::RunSeconds(5);
  ASSERT_NE(VehicleRules::instance, nullptr);
  EXPECT_GT(VehicleRules::instance->transform->Position().x, 8);  // out onto the ledge
  EXPECT_GT(VehicleRules::instance->transform->Position().y, -1.5f);
  const float top = lift->transform->Position().y;
  LevelController::instance->RestartGame();
  Engine::RunSeconds(8);
  EXPECT_NEAR(lift->transform->Position().y, top, 0.01f);  // the same ride again: up to the ledge, no higher
  EXPECT_EQ(lift->rides, 2);
  EXPECT_GT(VehicleRules::instance->transform->Position().x, 8);
  EXPECT_GT(VehicleRules::instance->transform->Position().y, -1.5f);
  EXPECT_FALSE(LevelController::instance->IsRunEnded());
}

// Further on, Location_2_1 crosses a narrow bridge over a ravine: the car's
// collision spheres go off on the deck and come back once the car has left it.
TEST_F(LevelPropsScene, BridgeTakesTheSpheresOffOnItsDeck) {
  ASSERT_TRUE(Drive("Location_2_1"));
  auto carPast = [](float x) {
    return [x] { return VehicleRules::instance && VehicleRules::instance->transform->Position().x > x; };
  };
  ASSERT_TRUE(Engine::RunUntil(carPast(150), 20));
  CollisionController* spheres = VehicleRules::instance->GetComponentInChildren<CollisionController>(true);
  ASSERT_TRUE(spheres && spheres->s1 && spheres->s2);
  EXPECT_TRUE(spheres->s1->ActiveSelf());
  ASSERT_TRUE(Engine::RunUntil(carPast(163), 5));
  EXPECT_FALSE(spheres->s1->ActiveSelf());
  EXPECT_FALSE(spheres->s2->ActiveSelf());
  ASSERT_TRUE(Engine::RunUntil(carPast(180), 5));
  EXPECT_TRUE(spheres->s1->ActiveSelf());
  EXPECT_TRUE(spheres->s2->ActiveSelf());
  EXPECT_FALSE(LevelController::instance->IsRunEnded());
}

// Location_2_3 starts in a walled pocket whose floor is a rising platform: the
// car drives on, rides up to the ledge on it and drives off, free again.
TEST_F(LevelPropsScene, StartPlatformCarriesTheCarUpToTheLedge) {
  ASSERT_TRUE(Drive("Location_2_3"));
  Dynamic_Platform* platform = Object::FindObjectOfType<Dynamic_Platform>();
  ASSERT_NE(platform, nullptr);
  const float bottom = platform->transform->Position().y;
  Engine::RunSeconds(1);
  ASSERT_NE(VehicleRules::instance, nullptr);
  EXPECT_EQ(VehicleRules::instance->transform->Parent(), platform->transform);  // on board
  ASSERT_TRUE(Engine::RunUntil([&] { return VehicleRules::instance->transform->Position().x > 8; }, 6));
  EXPECT_NEAR(platform->transform->Position().y, platform->pos_Finish.y, 1e-3);
  EXPECT_NEAR(platform->pos_Finish.y - bottom, 5, 1e-3);
  EXPECT_EQ(VehicleRules::instance->transform->Parent(), nullptr);  // let go on leaving
  EXPECT_GT(VehicleRules::instance->transform->Position().y, -1.5f);
  EXPECT_FALSE(LevelController::instance->IsRunEnded());
}

// The start row of coins through a real scene: every coin pays once although
// several of the car's tagged colliders enter it, the money stays through a
// continue, and a restart brings no coin back.
TEST_F(LevelCoinsScene, StartRowPaysOnceEachAndStaysTaken) {
  ASSERT_TRUE(Drive("Location_1_3"));
  LevelController* level = LevelController::instance;
  ASSERT_NE(level, nullptr);
  const auto coins = Object::FindObjectsOfType<MoneyObj>(true);
  ASSERT_FALSE(coins.empty());
  int startRow = 0, startMoney = 0;
  for (const MoneyObj* coin : coins) {
    if (coin->transform->Position().x > 30) continue;
    ++startRow;
    startMoney += coin->reward;
  }
  ASSERT_GE(startRow, 1);
  EXPECT_TRUE(Engine::RunUntil([&] { return VehicleRules::instance && VehicleRules::instance->transform->Position().x > 32; }, 10));
  Engine::SetInputHook({});
  int taken = 0;
  for (const MoneyObj* coin : coins) taken += coin->transform->Position().x <= 30 && !coin->isActive ? 1 : 0;
  EXPECT_EQ(taken, startRow);
  EXPECT_EQ(level->rewardTrick, startMoney);
  level->GoToLastCheckpoint();  // a continue
  Engine::StepFrames(2);
  EXPECT_EQ(level->rewardTrick, startMoney);
  level->RestartGame();
  Engine::StepFrames(2);
  for (const MoneyObj* coin : coins) EXPECT_EQ(coin->isActive, coin->transform->Position().x > 30);
}

// The road of tests/play/winch_weather.play through the real scene: a rainy
// location, the winch hooked and released from the HUD.
TEST_F(LevelWeatherScene, RainyLocationAndTheWinchFromTheHud) {
  std::string error;
  ASSERT_TRUE(LocationRunJob::Start("Location_1_3", &error)) << error;
  Engine::StepFrames(1);
  Engine::SetInputHook(RunJob::DriveStep);
  Engine::RunSeconds(3);
  UI_Controller* ui = UI_Controller::instance;
  ASSERT_TRUE(ui && ui->buttonWinch && ui->buttonWinchClose);
  EXPECT_TRUE(ui->buttonWinch->ActiveInHierarchy());
  ui->Winch();
  Engine::RunSeconds(0.1);
  EXPECT_TRUE(ui->buttonWinchClose->ActiveInHierarchy());
  Engine::RunSeconds(4);
  ui->CloseWinch();
  EXPECT_TRUE(ui->buttonWinch->ActiveInHierarchy());
  EXPECT_FALSE(ui->buttonWinchClose->ActiveInHierarchy());
  Engine::SetInputHook({});
  auto report = RunJob::DriveLoaded(60, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->ending, "finish");
  EXPECT_EQ(report->weather, "weather: Day_Rain, rain on, fog end 150");
}

}  // namespace
