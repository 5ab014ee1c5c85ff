// The multiplayer unlock tour on the real menu scene: seven finished locations
// of Area 1 in a row, with multiplayer still locked, unlock it for free and
// walk the hint panels over the hub; anything less shows nothing.

#include "career/LocationsCatalogue.h"
#include "career/LocationsController.h"
#include "career/TutorialMPController.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/MP_Controller.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TutorialMPTest : public ::testing::Test {
 protected:
  void SetUp() override { ProgressStore::DeleteAll(); }
  void TearDown() override {
    LocationsController::instance = nullptr;
    ProgressStore::DeleteAll();
  }
  // The race controller is persistent (boot); a hub visit finds it there.
  static bool Tutor() { return MP_Controller::instance && MP_Controller::instance->isTutor; }
  // The menu after a hub visit with these locations of Area 1 finished.
  TutorialMPController* Visit(const std::vector<int>& finished, bool accessMP) {
    service.areasData = LocationsCatalogue::LoadDefault();
    LocationsController::instance = &service;
    service.LoadData("", "");
    for (int n : finished)
      service.SetLocationProgress("Location_1_" + std::to_string(n), false, true, 100.0f, "MiJeep");
    ProgressStore::SetBool("accessMP", accessMP);
    if (!MP_Controller::instance) GameObject::Create("MP_Controller")->AddComponent<MP_Controller>();
    EXPECT_TRUE(SceneManager::LoadScene("menu"));
    EXPECT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors().front();
    Engine::StepFrames(2);
    return TutorialMPController::instance;
  }
  static GameObject* At(const char* path) { return GameObject::Find("Hub")->transform->Find(path)->gameObject; }
  EngineWorld world;
  LocationsController service;
};

TEST_F(TutorialMPTest, SevenFinishedInARowUnlockAndWalkTheHints) {
  TutorialMPController* tour = Visit({1, 2, 3, 4, 5, 6, 7}, false);
  ASSERT_NE(tour, nullptr);
  EXPECT_TRUE(ProgressStore::GetBool("accessMP", false));
  EXPECT_TRUE(Tutor());
  EXPECT_TRUE(At("TutorialMP/State_0")->ActiveSelf());
  EXPECT_FALSE(At("win_Areas")->ActiveSelf());
  const char* states[] = {"TutorialMP/State_0", "TutorialMP/State_1", "TutorialMP/State_2"};
  for (int shown = 1; shown <= 4; ++shown) {  // one past the last panel, then beyond
    tour->NextStep();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(states[i])->ActiveSelf(), i == shown) << shown;
  }
}

TEST_F(TutorialMPTest, NoTourBeforeSevenInARowOrOnceMultiplayerIsOpen) {
  struct Case {
    const char* what;
    std::vector<int> finished;
    bool accessMP;
  } cases[] = {
      {"six finished", {1, 2, 3, 4, 5, 6}, false},
      {"seven with a gap", {1, 2, 3, 5, 6, 7, 8}, false},
      {"multiplayer already open", {1, 2, 3, 4, 5, 6, 7}, true},
  };
  for (const Case& c : cases) {
    SetUp();
    TutorialMPController* tour = Visit(c.finished, c.accessMP);
    ASSERT_NE(tour, nullptr) << c.what;
    EXPECT_EQ(tour->step, -1) << c.what;
    EXPECT_FALSE(At("TutorialMP/State_0")->ActiveSelf()) << c.what;
    EXPECT_TRUE(At("win_Areas")->ActiveSelf()) << c.what;
    EXPECT_FALSE(Tutor()) << c.what;
  }
}

}  // namespace
