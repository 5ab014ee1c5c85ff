// The player's road through the real boot, menu and level scenes with the
// clock fixed at start: consent agreed, a run whose reward is doubled for an
// advert, the fuel ticket it cost coming back on time, and a clock step.
#include "ClockedStartFixture.h"
#include "FinishedTutorial.h"

#include "app/ClockSteps.h"
#include "app/RunJob.h"
#include "career/LocationRunJob.h"
#include "core/stores/ProgressStore.h"
#include "online/StartupJob.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/host_config.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "rewards/FuelTicketController.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ClockRoadTest : public ClockedStartFixture {
 protected:
  Button* ButtonAt(const std::string& root, const std::string& path) {
    GameObject* g = GameObject::Find(root);
    Transform* t = g != nullptr ? g->transform->Find(path) : nullptr;
    return t != nullptr ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  // Plays Location_1_1 to its result screen.
  void DriveToResult() {
    std::string error;
    ASSERT_TRUE(LocationRunJob::Start("Location_1_1", &error)) << error;
    Engine::StepFrames(1);
    Engine::SetInputHook(RunJob::DriveStep);
    ASSERT_TRUE(Engine::RunUntil([] { return LevelController::instance && LevelController::instance->resultShown; }, 180));
    Engine::RunSeconds(1.5);
    Engine::SetInputHook({});
  }
  // What the hub's fuel label polls each frame.
  std::string FuelLabel() { return FuelTicketController::instance->HubLabel(Currency::FuelSingle); }

};

TEST_F(ClockRoadTest, ConsentRunsDoubledRewardAndFuelBackOnTime) {
  std::string error;
  StoreFinishedTutorial();
  ASSERT_TRUE(StartupJob::Run(20, error)) << error;
  Engine::RunSeconds(4);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "menu");

  LogCapture log;
  Button* agree = ButtonAt("Hub", "gdrp/Win/Agree");
  ASSERT_NE(agree, nullptr);
  ASSERT_TRUE(agree->Click());
  Engine::StepFrames(3);
  EXPECT_TRUE(log.Contains("Ads: interstitial shown (personalised)", LogLevel::Info));
  EXPECT_EQ(FuelLabel(), "10/10");

  DriveToResult();
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle", -1), 9);
  Button* x2 = ButtonAt("LevelUI", "Result/X2");
  ASSERT_NE(x2, nullptr);
  ASSERT_TRUE(x2->Click());
  Engine::StepFrames(5);
  EXPECT_TRUE(log.Contains("Ads: rewarded video shown (personalised)", LogLevel::Info));
  UI_Controller::instance->Menu();
  Engine::RunSeconds(4);
  // The stamp taken at boot has passed: the ticket is back at once and the next period armed.
  EXPECT_EQ(FuelLabel(), "10/10");

  DriveToResult();
  UI_Controller::instance->Menu();
  Engine::RunSeconds(4);
  const std::string spent = FuelLabel();
  EXPECT_EQ(spent.rfind("9/10 +1 (2", 0), 0u) << spent;
  ASSERT_TRUE(ClockSteps::Forward(1800));
  Engine::RunSeconds(1);
  EXPECT_EQ(FuelLabel(), "10/10");
}

}  // namespace
