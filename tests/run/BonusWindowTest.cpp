#include "career/CareerLinks.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/storage.h"
#include "run/BonusController.h"
#include "run/UI_Bonus.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

namespace {

struct BonusWindow : ::testing::Test {
  EngineWorld world;
  ScopedDeviceStorage storage;
  RewardWorking* ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
  BonusController* service = MakeService();
  UI_Bonus* window = GameObject::Create("win_Bonus")->AddComponent<UI_Bonus>();

  static BonusController* MakeService() {
    auto* s = GameObject::Create("Bonuses")->AddComponent<BonusController>();
    for (const char* id : {"Money", "Engine", "Fuel", "GodMode"}) {
      Bonus b;
      b.bonusID = id;
      b.icon = std::string("icon_") + id;
      b.chance = 25;
      s->bonusesData.push_back(b);
    }
    for (const char* effect : {"Trail_Dust", "Trail_Sparks", "Trail_Smoke"}) {
      Trail t;
      t.effect = effect;
      t.icon = effect;
      s->trails.push_back(t);
    }
    return s;
  }
  // A paid advert of `placement` (the advert service raises its finished event).
  void Paid(const char* placement) {
    ads->Placement = placement;
    ads->AdsFinished.Raise();
  }
};

// An advert that never showed leaves one handler, which pays only for its own
// placement: a later reward of another advert grants no booster.
TEST_F(BonusWindow, ABoosterIsPaidOnlyByItsOwnAdvertOnce) {
  // Shown, the window drew three rows, each for an advert.
  ASSERT_EQ(window->items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(window->items[i]->gameObject->name, "Bonus_" + std::to_string(i));
    EXPECT_TRUE(window->items[i]->btnAD->ActiveSelf());
  }
  window->Click_GetBonus(2);
  window->Click_GetBonus(2);  // pressed again while nothing showed
  EXPECT_EQ(ads->AdsFinished.Count(), 1);
  Paid("rew_x2_pve");
  EXPECT_EQ(service->bonus, -1);
  Paid(UI_Bonus::kBoosterPlacement);
  EXPECT_EQ(service->bonus, 2);
  EXPECT_EQ(BonusController::ChosenBonus(), "Fuel");
  EXPECT_EQ(ads->AdsFinished.Count(), 0);
}

// A fresh player takes two trails free ("numTrail" 2); the third costs an advert.
TEST_F(BonusWindow, TheFirstTwoTrailsAreFreeThenAnAdvert) {
  window->Click_GetTrail(0);
  EXPECT_EQ(service->trail, 0);
  window->Click_GetTrail(1);
  EXPECT_EQ(service->trail, 1);
  EXPECT_EQ(ProgressStore::GetInt("numTrail", 0), 2);
  window->Click_GetTrail(2);
  EXPECT_EQ(service->trail, 1);  // waits for its advert
  Paid("rew_booster_Bonus");
  EXPECT_EQ(service->trail, 1);
  Paid(UI_Bonus::kTrailPlacement);
  EXPECT_EQ(service->trail, 2);
  EXPECT_EQ(ProgressStore::GetInt("numTrail", 0), 2);
}

// The trail page marks the rows by what they cost; no trails at all go straight on.
TEST_F(BonusWindow, TheTrailPageShowsTheCostAndEmptyTrailsGoOn) {
  ProgressStore::SetInt("numTrail", 2);
  window->SetupTrails();
  ASSERT_EQ(window->itemsTrails.size(), 3u);
  EXPECT_EQ(window->itemsTrails[2]->gameObject->name, "Trail_2");
  EXPECT_TRUE(window->itemsTrails[2]->btnAD->ActiveSelf());
  EXPECT_FALSE(window->itemsTrails[2]->btnFree->ActiveSelf());
  service->trails.clear();
  window->SetupTrails();
  EXPECT_TRUE(window->itemsTrails.empty());
  EXPECT_FALSE(window->gameObject->ActiveSelf());
}

// Play opens the window when it is there; the location loads from its last button.
TEST_F(BonusWindow, PlayOpensTheWindowWhenThereIsOne) {
  window->gameObject->SetActive(false);
  EXPECT_TRUE(CareerLinks::HasBonusService());
  CareerLinks::ShowBonusWindow();
  EXPECT_TRUE(window->gameObject->ActiveSelf());
  EXPECT_EQ(window->items.size(), 3u);  // shown: a fresh draw
  Object::DestroyImmediate(window->gameObject);
  EXPECT_FALSE(CareerLinks::HasBonusService());
}

// Back at the menu after a low-gravity run the choice is gone and gravity is
// the usual again, so the next run shows no badge unless a booster is taken.
TEST_F(BonusWindow, TheMenuDropsTheChoiceAndRestoresGravity) {
  Engine::StepFrames(1);  // the service starts and follows scene loads
  service->bonus = 1;
  service->trail = 0;
  Physics::SetGravity({0, -4.905f, 0});
  ASSERT_TRUE(SceneManager::LoadScene("menu"));
  Engine::StepFrames(1);
  EXPECT_EQ(service->bonus, -1);
  EXPECT_EQ(service->trail, -1);
  EXPECT_FLOAT_EQ(Physics::Gravity().y, -9.81f);
}

}  // namespace
