// The upgrade window's numbers and the advert limiter on a fixed clock.

#include "garage/UI_Upgrades.h"
#include "garage/UI_Size.h"
#include "garage/WinUpgradeController.h"

#include "../rewards/RewardsFixture.h"
#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

namespace {

// Each level adds 5% of the base, not of the previous level, and the result is cut to a whole
// number: 151 at level 1 is 158.55 and gives 158. Level 20 tells the two apart, since 100 becomes
// exactly 200 where compounding would give about 265.
TEST(UpgradeValuesTest, WholePartsAndFloatTextsReadAsTheDesignerWrote) {
  struct Case {
    double base;
    int level;
    int whole;
  };
  for (const Case& c : {Case{60, 0, 60}, Case{60, 1, 63}, Case{100, 2, 110}, Case{100, 3, 115}, Case{151, 1, 158},
                        Case{100, 20, 200}}) {
    EXPECT_EQ(WinUpgradeController::WholeUpgraded(c.base, c.level), c.whole) << c.base << " at " << c.level;
  }
  EXPECT_EQ(WinUpgradeController::FloatText(104.99999f), "105");
  EXPECT_EQ(WinUpgradeController::FloatText(62.5f), "62.5");
  EXPECT_EQ(UI_Upgrades::CountdownText(7200), "02:00:00");
  EXPECT_EQ(UI_Upgrades::CountdownText(3725), "01:02:05");
  // A deadline already passed reads as zero, never as a negative time.
  EXPECT_EQ(UI_Upgrades::CountdownText(-5), "00:00:00");
}

// The full price of 4000 is scaled by the share of the way from 100 to the bound on that side: 150
// of 200 is half, so 2000, and 80 is the lower bound itself, so 4000. A bound of 100 leaves no
// distance to divide by, and the price is 0.
TEST(SizePriceTest, PriceGrowsWithTheDistanceFrom100AndABoundOf100PricesNothing) {
  struct Case {
    float value, minValue, maxValue;
    int price;
  };
  for (const Case& c : {Case{150, 80, 200, 2000}, Case{80, 80, 200, 4000}, Case{100, 80, 200, 0},
                        Case{160, 80, 200, 2400}, Case{150, 80, 100, 0}, Case{90, 100, 200, 0}}) {
    EXPECT_EQ(UI_Size::Price(c.value, c.minValue, c.maxValue, 4000), c.price) << c.value;
  }
}

TEST(SizePriceTest, ACarWhoseRangeMisses100IsALoadErrorNamingTheCar) {
  EngineWorld world;
  std::vector<std::string> errors;
  ContentLoader::DefineTemplate("OddCar", R"({"name": "OddCar", "components": [
    {"type": "CarSettings", "name": "OddCar", "minSize": 120, "maxDistWheel": 0}]})");
  // The car is still created after a load error. Both faulty fields are reported, and each falls
  // back to a usable value, 80 and 150.
  GameObject* car = ContentLoader::InstantiateTemplate("OddCar", nullptr, nullptr, nullptr, &errors);
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("car OddCar: size range 120..200 does not hold 100"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("maxDistWheel 0 is not above 0"), std::string::npos) << errors[1];
  const CarSettings* settings = car->GetComponent<CarSettings>();
  EXPECT_EQ(settings->minSize, 80);
  EXPECT_EQ(settings->maxDistWheel, 150);
}

class LimiterTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    GameObject* root = GameObject::Create("winCars");
    // Inactive before the component is added, so that the first SetActive(true) in a test is the
    // first opening, with buttons and badges already assigned.
    root->SetActive(false);
    limiter = root->AddComponent<UI_Upgrades>();
    ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
    advertButton = GameObject::Create("adsButton");
    limiter->btnsAD = {advertButton};
    limiter->goADTimerInAbout = GameObject::Create("timer");
    limiter->goADTimerInAbout->SetActive(false);
    limiter->txtADTimerInAbout = limiter->goADTimerInAbout->AddComponent<Text>();
  }
  // Replaces the list with badges that are all off, so BadgesOn counts just those an opening has
  // switched on.
  void Badges(int count) {
    limiter->btnsADInBtns.clear();
    for (int i = 0; i < count; ++i) {
      GameObject* badge = GameObject::Create("badge" + std::to_string(i));
      badge->SetActive(false);
      limiter->btnsADInBtns.push_back(badge);
    }
  }
  int BadgesOn() const {
    int on = 0;
    for (const auto& b : limiter->btnsADInBtns) on += b->ActiveSelf();
    return on;
  }
  EngineWorld world;
  UI_Upgrades* limiter = nullptr;
  RewardWorking* ads = nullptr;
  GameObject* advertButton = nullptr;
};

TEST_F(LimiterTest, FifthAdvertLocksForTwoHoursAndTheNextOpeningAfterwardsResets) {
  Badges(4);
  limiter->gameObject->SetActive(true);
  EXPECT_EQ(BadgesOn(), 2);
  for (int i = 0; i < 5; ++i) limiter->Click_AD();
  EXPECT_FALSE(limiter->isCanADUpgrade());
  EXPECT_FALSE(advertButton->ActiveSelf());
  EXPECT_EQ(ProgressStore::GetLong("timeStampADUpgrade"), kNow + 7200);
  // The countdown text is refreshed by a frame, so one must pass before it is read.
  Engine::StepFrames(1);
  EXPECT_EQ(limiter->txtADTimerInAbout->text, "02:00:00");
  EXPECT_TRUE(limiter->goADTimerInAbout->ActiveSelf());
  EXPECT_EQ(BadgesOn(), 0);
  // Still locked at the next opening before the time is up; open again afterwards.
  limiter->gameObject->SetActive(false);
  // One second short of the 7200 the lock is still on; the single second added below reaches the
  // deadline exactly, and that already unlocks.
  Advance(7199);
  limiter->gameObject->SetActive(true);
  EXPECT_FALSE(limiter->isCanADUpgrade());
  limiter->gameObject->SetActive(false);
  Advance(1);
  limiter->gameObject->SetActive(true);
  EXPECT_TRUE(limiter->isCanADUpgrade());
  // The default of -1 shows that the counter was really written back as 0, not just missing.
  EXPECT_EQ(ProgressStore::GetInt("numADUpgrade", -1), 0);
  EXPECT_EQ(BadgesOn(), 2);
}

// An opening lights two badges. With fewer than two in the list the draw must settle for what
// there is instead of searching on for a second one.
TEST_F(LimiterTest, BadgeDrawEndsWithFewBadges) {
  for (int count : {0, 1, 2}) {
    Badges(count);
    // Switching off first makes each pass a new opening, which draws again for the new list.
    limiter->gameObject->SetActive(false);
    limiter->gameObject->SetActive(true);
    EXPECT_EQ(BadgesOn(), count) << count << " badges";
  }
}

}  // namespace
