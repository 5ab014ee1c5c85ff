// The run timer in a real location run: the run controller starts it at the
// race reset and again at a restart, a continue from the last checkpoint keeps
// it running, and the finish records the time since the last start.

#include "app/RunJob.h"
#include "career/LocationChecker.h"
#include "career/LocationRunJob.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/LevelController.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationTimer, StartsAtTheResetAndARestartButNotAtAContinue) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  std::string error;
  ASSERT_TRUE(LocationRunJob::Start("Location_1_3", &error)) << error;
  Engine::StepFrames(1);
  LocationChecker* timer = LocationChecker::instance;
  ASSERT_TRUE(timer && LevelController::instance);
  EXPECT_TRUE(timer->isTimerGame);  // the race reset started it

  Engine::SetInputHook(RunJob::DriveStep);
  Engine::RunSeconds(3);
  EXPECT_NEAR(timer->timerGame, 3, 0.05);

  LevelController::instance->RestartGame();
  EXPECT_EQ(timer->timerGame, 0);
  Engine::RunSeconds(4);
  LevelController::instance->GoToLastCheckpoint();  // a continue
  Engine::RunSeconds(1);
  EXPECT_NEAR(timer->timerGame, 5, 0.05);
  Engine::SetInputHook({});

  auto report = RunJob::DriveLoaded(60, error);
  ASSERT_TRUE(report) << error;
  ASSERT_EQ(report->ending, "finish");
  auto info = LocationsController::instance->GetLocationProgress("Location_1_3");
  ASSERT_TRUE(info && info->isFinished);
  // Timed from the restart: the 3 s before it do not count.
  EXPECT_NEAR(info->time, 5 + report->seconds, 0.1);
  EXPECT_FALSE(timer->isTimerGame);
  ProgressStore::DeleteAll();
}

}  // namespace

namespace {

// The boot scene places the service and its timer; both outlive every later
// scene, and a scene that brings copies of them keeps the first ones.
TEST(LocationTimer, ServiceAndTimerPersistAndCopiesRemoveThemselves) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  const char* services = R"({"name": "boot", "objects": [
    {"name": "LocationChecker", "components": [{"type": "LocationChecker"}]},
    {"name": "LocationsController", "components": [
      {"type": "LocationsController", "rewardK": 2, "locationChecker": {"ref": "LocationChecker"}}]}]})";
  ASSERT_TRUE(SceneManager::LoadSceneFromText(services, "boot").empty());
  LocationsController* career = LocationsController::instance;
  LocationChecker* timer = LocationChecker::instance;
  ASSERT_TRUE(career && timer);
  EXPECT_EQ(career->locationChecker.Get(), timer);
  EXPECT_EQ(career->rewardK, 2);
  EXPECT_FALSE(career->areasData.empty());  // the shipped catalogue

  ASSERT_TRUE(SceneManager::LoadSceneFromText(R"({"name": "other", "objects": []})", "other").empty());
  ASSERT_TRUE(SceneManager::LoadSceneFromText(services, "boot").empty());
  Engine::StepFrames(1);
  EXPECT_EQ(LocationsController::instance.Get(), career);
  EXPECT_EQ(LocationChecker::instance.Get(), timer);
  EXPECT_EQ(career->locationChecker.Get(), timer);
  EXPECT_EQ(Object::FindObjectsOfType<LocationsController>().size(), 1u);
  EXPECT_EQ(Object::FindObjectsOfType<LocationChecker>().size(), 1u);
}

}  // namespace

#include "app/App.h"

#include <filesystem>
#include <sstream>

namespace {

// The main job's --location: start-up to the menu, Play on the location, the
// scripted run, then the stars and best time as the career keeps them, also
// in the next start on the same data directory.
TEST(LocationTimer, MainJobPlaysALocationAndPrintsItsStarsAndBestTime) {
  const std::string dir = ::testing::TempDir() + "dustline-career-location";
  std::filesystem::remove_all(dir);
  auto run = [&](std::string& out) {
    const char* argv[] = {"dustline", "--location", "Location_1_2", "--data", dir.c_str()};
    std::ostringstream o, e;
    const int code = App::Main(5, argv, o, e);
    out = o.str();
    return code;
  };
  std::string first, second;
  ASSERT_EQ(run(first), App::kExitOk) << first;
  EXPECT_NE(first.find("ended: Finish!"), std::string::npos) << first;
  EXPECT_NE(first.find("run: Location_1_2 Sand Steps"), std::string::npos) << first;
  EXPECT_NE(first.find("(new best time)"), std::string::npos) << first;
  const auto line = first.find("stars: ");
  ASSERT_NE(line, std::string::npos) << first;
  const std::string stars = first.substr(line, first.find('\n', line) - line);
  ASSERT_EQ(run(second), App::kExitOk) << second;
  EXPECT_NE(second.find(stars), std::string::npos) << second;  // kept
  // The second run either beats the time or names the best one kept.
  EXPECT_TRUE(second.find("(new best time)") != std::string::npos || second.find("(best ") != std::string::npos)
      << second;
  std::filesystem::remove_all(dir);
}

}  // namespace
