// The shipped generated levels driven end to end: the scripted driver holds
// the throttle with the first car until the road's finish, and a seeded
// endless road repeats.

#include "app/RunJob.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/GenerateController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Road {
  const char* level;
  double seconds;
};

class GeneratedLevelDrive : public ::testing::TestWithParam<Road> {};

TEST_P(GeneratedLevelDrive, ReachesTheFinish) {
  const Road& road = GetParam();
  EngineWorld world;
  ProgressStore::DeleteAll();
  Random::InitState(7);
  ASSERT_TRUE(SceneManager::LoadScene(road.level));
  for (const std::string& problem : SceneManager::LastLoadErrors()) {
    if (problem.find("field 'type'") == std::string::npos) ADD_FAILURE() << problem;
  }
  std::string error;
  const bool endless = static_cast<bool>(GenerateController::instance);
  auto report = RunJob::DriveLoaded(road.seconds, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->ending, "finish") << road.level << " at " << report->distance << " m after " << report->seconds
                                      << " s; " << report->road;
  if (endless) {
    // The distance finishes the run, before the finish block is reached.
    EXPECT_GE(report->distance, 4900);
    EXPECT_NE(report->cans.find(" picked up"), std::string::npos);
    EXPECT_EQ(report->cans.find(" 0 picked up"), std::string::npos) << report->cans;
  } else {
    EXPECT_NE(report->road.find("finish block made"), std::string::npos) << report->road;
  }
  std::cout << "[ road     ] " << road.level << ": " << report->distance << " m in " << report->seconds << " s, "
            << report->road << "; " << report->cans << "\n";
  ProgressStore::DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Shipped, GeneratedLevelDrive,
                         ::testing::Values(Road{"level_3", 300}, Road{"level_4", 200}, Road{"level_5", 320}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
