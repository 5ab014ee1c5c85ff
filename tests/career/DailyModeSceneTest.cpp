// Every daily mode's shipped scene: it loads clean, the welcome comes up, and the
// scripted driver at full throttle brings the mode car to a win; leaving the
// scene leaves the world's gravity and time as they were.

#include "app/RunJob.h"
#include "career/DailyModeController.h"
#include "career/DailyMode_LevelController.h"
#include "career/DailyModeCatalogue.h"
#include "career/UI_DailyMode_Game.h"
#include "career/UI_DailyModeResult.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DailyModeSceneTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ProgressStore::DeleteAll(); }
  void TearDown() override {
    Engine::SetInputHook({});
    ProgressStore::DeleteAll();
  }
  EngineWorld world;
};

TEST_P(DailyModeSceneTest, TheDriverWinsTheModeInItsScene) {
  const std::string id = GetParam();
  auto* service = GameObject::Create("DailyModes")->AddComponent<DailyModeController>();
  ASSERT_EQ(service->dailyModes.size(), 8u);
  ProgressStore::SetString(DailyModeController::kCurrent, id);
  service->LoadData();
  const DailyModeData* today = service->TodayData();
  ASSERT_NE(today, nullptr);
  ASSERT_EQ(today->Id, id);
  const Vector3 gravity = Physics::Gravity();
  Engine::StepFrames(1);  // the service starts listening to scene loads

  service->StartDailyMode();
  ASSERT_TRUE(Engine::RunUntil([] { return UI_DailyMode_Game::instance != nullptr; }, 5));
  EXPECT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors().front();
  ASSERT_TRUE(Engine::RunUntil([] { return UI_DailyMode_Game::instance->go_Welcome->ActiveSelf(); }, 2));
  UI_DailyMode_Game::instance->Click_Play();
  Engine::SetInputHook(RunJob::DriveStep);
  ASSERT_TRUE(Engine::RunUntil([service] { return service->isFinish; }, 120)) << id << " never ended";
  EXPECT_EQ(service->finishType, FinishType::Finish) << id;
  // Won at the finish (the ball's goal lies nearer), not where the car appeared.
  EXPECT_GT(DailyModeController::ModeCar()->transform->Position().x, 150) << id;
  ASSERT_NE(UI_DailyModeResult::instance, nullptr);
  EXPECT_EQ(UI_DailyModeResult::instance->txt_Reason->text, "finish");
  EXPECT_EQ(service->tickets, today->ticketsAdd - 1);

  SceneManager::LoadScene("empty");  // any scene without a daily run puts the world back
  Engine::StepFrames(2);
  EXPECT_EQ(Physics::Gravity(), gravity);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(service->isMode);
}

INSTANTIATE_TEST_SUITE_P(Modes, DailyModeSceneTest,
                         ::testing::Values("dm_cargo", "dm_gravity", "dm_armageddon", "dm_weather", "dm_circus",
                                           "dm_football", "dm_danger", "dm_survival"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
