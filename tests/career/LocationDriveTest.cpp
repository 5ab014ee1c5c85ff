// Every shipped location is drivable: started as the Play control starts it,
// driven by the scripted driver holding the throttle, it reaches its finish and
// the career records the run. Each drive prints its time; the par times in
// data/levels/career.json ("drive") are taken from these lines.

#include "app/RunJob.h"
#include "career/LocationRunJob.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Drive {
  std::string id;
  std::string scene;
  QuestType quest = QuestType::None;
  float par = 0;
};
// A failing case names itself, not its bytes.
void PrintTo(const Drive& c, std::ostream* os) { *os << c.id; }

std::vector<Drive> ShippedLocations() {
  std::vector<Drive> all;
  for (const auto& area : LocationsCatalogue::LoadDefault()) {
    for (const auto& loc : area->locations) all.push_back({loc->Id, loc->sceneName, loc->quest_Type, loc->time});
  }
  return all;
}

std::string NameOf(const testing::TestParamInfo<Drive>& info) { return info.param.id; }

class LocationDrive : public testing::TestWithParam<Drive> {};

TEST_P(LocationDrive, ReachesTheFinishAndIsRecorded) {
  const Drive& d = GetParam();
  EngineWorld world;
  ProgressStore::DeleteAll();

  // As the main job runs a location: Play loads the scene, one frame starts it,
  // then the scripted driver takes over.
  std::string error;
  ASSERT_TRUE(LocationRunJob::Start(d.id, &error)) << error;
  LocationsController* career = LocationsController::instance;
  ASSERT_TRUE(career && career->locationChecker);
  ASSERT_EQ(SceneManager::GetActiveScene().name, d.scene);
  // The location's own objects load cleanly (templates it places report on their own).
  for (const std::string& problem : SceneManager::LastLoadErrors()) {
    EXPECT_EQ(problem.find("scenes/" + d.scene + ".json"), std::string::npos) << problem;
  }
  Engine::StepFrames(1);
  ASSERT_TRUE(career->IsLocationRun());

  auto report = RunJob::DriveLoaded(150, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->ending, "finish") << d.id << " after " << report->seconds << " s at " << report->distance << " m";

  // Every location lays coins on its start flat: a car at full throttle takes some.
  int taken = 0, laid = 0, money = 0;
  ASSERT_EQ(std::sscanf(report->coins.c_str(), "coins: %d of %d (+%d)", &taken, &laid, &money), 3) << report->coins;
  EXPECT_GE(taken, 1) << report->coins;

  // A location with a stretch of dirt: the car at full throttle drifts through it.
  if (!report->dirt.empty()) EXPECT_EQ(report->dirt.rfind("dirt: drifted for ", 0), 0u) << report->dirt;

  auto info = career->GetLocationProgress(d.id);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->isFinished) << d.id;
  EXPECT_GT(info->time, 0.0f);
  EXPECT_LE(info->time, report->seconds + 0.05);
  // A run at full throttle with the first car is inside the par time.
  EXPECT_EQ(info->starsArr()[1], 1) << d.id << ": " << info->time << " s against a par of " << d.par << " s";
  std::cout << "[ drive    ] " << LocationRunJob::Report(d.id) << " (" << info->time << " s, par " << d.par
            << " s)" << (report->dirt.empty() ? "" : "; " + report->dirt) << "\n";
  ProgressStore::DeleteAll();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LocationDrive, testing::ValuesIn(ShippedLocations()), NameOf);

}  // namespace
