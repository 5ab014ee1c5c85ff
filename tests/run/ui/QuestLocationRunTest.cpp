// A whole run on one shipped location of each quest kind: the quest is armed
// with its counters, the car drives to the end with the gas pedal, and the
// result screen carries the quest panel.

#include "career/LocationsCatalogue.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/FlipController.h"
#include "run/HealthController.h"
#include "run/KeyController.h"
#include "run/LevelController.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/ResultScreenText.h"
#include "run/UI_Controller.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct QuestRunCase {
  const char* location;
  QuestType quest;
  bool doneByDriving;  // the keys lie on the line and the ball is pushed along by the car
};
// A failing case names itself, not its bytes.
void PrintTo(const QuestRunCase& c, std::ostream* os) { *os << c.location; }

class QuestLocationRun : public ::testing::TestWithParam<QuestRunCase> {
 protected:
  void SetUp() override { ProgressStore::DeleteAll(); }
  void TearDown() override {
    LocationsController::instance = nullptr;
    ProgressStore::DeleteAll();
  }
  EngineWorld world;
  LocationsController service;
};

TEST_P(QuestLocationRun, TheQuestIsArmedAndJudgedOnTheResultScreen) {
  const QuestRunCase& c = GetParam();
  service.areasData = LocationsCatalogue::LoadDefault();
  LocationsController::instance = &service;
  service.LoadData("", "");
  service.locationCurr = service.GetLocationProgress(c.location);
  ASSERT_TRUE(service.locationCurr && service.locationCurr->locationData) << c.location;
  ASSERT_EQ(service.locationCurr->locationData->quest_Type, c.quest);
  ASSERT_TRUE(SceneManager::LoadScene(service.locationCurr->locationData->sceneName));
  Engine::StepFrames(2);
  ASSERT_TRUE(UI_Controller::instance);
  UI_Controller& ui = *UI_Controller::instance;
  EXPECT_TRUE(ui.win_Quest->ActiveSelf());  // the start window
  switch (c.quest) {
    case QuestType::Flips: EXPECT_TRUE(FlipController::instance && ui.go_flips->ActiveSelf()); break;
    case QuestType::Keys: EXPECT_TRUE(KeyController::instance && ui.go_keys->ActiveSelf()); break;
    case QuestType::HP: EXPECT_TRUE(HealthController::instance && ui.go_hp->ActiveSelf()); break;
    default: break;
  }

  Engine::SetInputHook([] {
    MobileInputController* in = MobileInputController::instance;
    if (in == nullptr || in->Gas() == nullptr) return;
    if (LevelController::instance && !LevelController::instance->IsRunEnded()) in->Gas()->Press();
    else in->Gas()->Release();
  });
  const bool ended = Engine::RunUntil([] { return UI_Controller::instance && UI_Controller::instance->endGame; }, 200);
  Engine::RunSeconds(1.5);
  Engine::SetInputHook({});
  ASSERT_TRUE(ended) << c.location;
  const std::string screen = ResultScreenText::Read(*UI_Controller::instance);
  if (LevelController::instance->runEnd == RunEnd::Finish) {
    EXPECT_NE(screen.find("quest: "), std::string::npos) << screen;
    if (c.doneByDriving) {
      EXPECT_NE(screen.find(" done\n"), std::string::npos) << screen;
    }
    EXPECT_EQ(LevelController::instance->isFinishQuest, screen.find("not done") == std::string::npos) << screen;
    // The locations service keeps how this end went: this location, finished, the quest's verdict.
    EXPECT_TRUE(service.locationLast.set);
    EXPECT_EQ(service.locationLast.id, c.location);
    EXPECT_TRUE(service.locationLast.isFinish);
    EXPECT_EQ(service.locationLast.isFinishQuest, LevelController::instance->isFinishQuest);
  }
  EXPECT_NE(screen.find("result screen: shown"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(Quests, QuestLocationRun,
                         ::testing::Values(QuestRunCase{"Location_1_3", QuestType::Flips, false},
                                           QuestRunCase{"Location_1_5", QuestType::Keys, true},
                                           QuestRunCase{"Location_1_7", QuestType::HP, false},
                                           QuestRunCase{"Location_1_8", QuestType::Push, true}),
                         [](const auto& info) { return std::string(info.param.location); });

}  // namespace
