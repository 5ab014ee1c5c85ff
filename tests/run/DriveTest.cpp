// A whole run on the first level scene: the scripted driver holds the throttle,
// the car passes the checkpoints in order and the run ends at the finish once.

#include "app/RunJob.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "run/CheckpointController.h"
#include "run/LevelController.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

namespace {

TEST(Drive, FirstLevelFromStartToFinish) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  ASSERT_TRUE(SceneManager::LoadScene("level_1"));
  for (const std::string& problem : SceneManager::LastLoadErrors()) {
    // The loader still reads a component's own "type" key as a field of that name.
    if (problem.find("field 'type'") == std::string::npos) ADD_FAILURE() << problem;
  }
  Engine::SetInputHook(RunJob::DriveStep);

  std::vector<std::string> passed;
  const bool ended = Engine::RunUntil(
      [&] {
        if (CheckpointController::instance && CheckpointController::instance->curCheckPoint) {
          const std::string& name = CheckpointController::instance->curCheckPoint->name;
          if (passed.empty() || passed.back() != name) passed.push_back(name);
        }
        return LevelController::instance && LevelController::instance->resultShown;
      },
      90);
  Engine::SetInputHook({});
  ASSERT_TRUE(ended);

  LevelController* level = LevelController::instance;
  EXPECT_EQ(level->runEnd, RunEnd::Finish);
  EXPECT_TRUE(level->isFinish);
  EXPECT_EQ(level->whyEnd, "finish");
  EXPECT_GE(level->distance, 600);
  EXPECT_EQ(passed, (std::vector<std::string>{"Respawn", "CheckPoint1", "CheckPoint2", "CheckPoint3"}));
  EXPECT_EQ(ProgressStore::GetInt("level_1EndTaskprogress"), 1);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);

  Engine::RunSeconds(2);  // the car rolls on past the finish
  EXPECT_EQ(ProgressStore::GetInt("level_1EndTaskprogress"), 1);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
  ProgressStore::DeleteAll();
}

}  // namespace

namespace {

TEST(Drive, RunJobBanksTheFinishedRun) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  std::string error;
  auto report = RunJob::Play("level_1", 90, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->ending, "finish");
  EXPECT_TRUE(report->finished);
  EXPECT_EQ(report->finishBonusMoney, 1000);
  EXPECT_EQ(report->moneyBanked, report->reward);
  EXPECT_EQ(report->expBanked, report->exp);
  EXPECT_EQ(report->record, report->distance);
  EXPECT_NE(RunJob::Format(*report).find("ended: finish"), std::string::npos);
  EXPECT_NE(report->resultScreen.find("result screen: shown"), std::string::npos) << report->resultScreen;
  EXPECT_EQ(SceneManager::GetActiveScene().name, "menu");  // left through the screens' menu button
  EXPECT_FALSE(RunJob::Play("no_such_level", 1, error));
  ProgressStore::DeleteAll();
}

}  // namespace
