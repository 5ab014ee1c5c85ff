// The HUD clock of a location run counts its par time down in white, then the
// overrun up in red with a "+"; runs off a location hide it.

#include "career/LocationsCatalogue.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"

#include <gtest/gtest.h>

namespace {

class ParTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ProgressStore::DeleteAll(); }
  void TearDown() override {
    LocationsController::instance = nullptr;
    ProgressStore::DeleteAll();
  }
  EngineWorld world;
  LocationsController service;
};

TEST_F(ParTimeTest, TheClockCountsTheParTimeDownThenTheOverrunUpInRed) {
  service.areasData = LocationsCatalogue::LoadDefault();
  LocationsController::instance = &service;
  service.LoadData("", "");
  service.locationCurr = service.GetLocationProgress("Location_1_3");
  ASSERT_TRUE(service.locationCurr && service.locationCurr->locationData);
  const float par = service.locationCurr->locationData->time;
  ASSERT_TRUE(SceneManager::LoadScene(service.locationCurr->locationData->sceneName));
  Engine::StepFrames(2);
  ASSERT_TRUE(LevelController::instance && UI_Controller::instance);
  LevelController& run = *LevelController::instance;
  Text& clock = *UI_Controller::instance->txt_Time;
  run.isTime = true;

  struct Case {
    float driven;
    const char* text;
    Color color;
  } cases[] = {
      {par - 4.4f, "00:04", Color::White()},
      {par - 0.2f, "00:00", Color::White()},
      {par, "+00:00", Color(1, 0, 0, 1)},
      {par + 62.0f, "+01:02", Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    run.time = c.driven;
    Engine::StepFrames(1);
    EXPECT_TRUE(clock.gameObject->ActiveInHierarchy()) << c.text;
    EXPECT_EQ(clock.text, c.text);
    EXPECT_EQ(clock.color, c.color) << c.text;
  }
  EXPECT_EQ(run.ParTimeReport(), "+01:02 over");
  // Without a location there is no par time: the clock goes.
  service.locationCurr.reset();
  Engine::StepFrames(1);
  EXPECT_FALSE(clock.gameObject->ActiveSelf());
  EXPECT_EQ(run.ParTimeReport(), "");
}

}  // namespace
