/*
 * Checks what CrateData_Item::SaveReward hands out for a car, a currency, a flag and an empty
 * item, and where each grant ends up. Single-player grants are read from ProgressStore, the other
 * currencies from PlayerInfo, and the analytics event from the last one recorded. The fixture
 * keeps the online controller offline, so a push shows up as a higher SaveVersion.
 */
#include "rewards/CrateData_Item.h"

#include "RewardsFixture.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/FlagData.h"
#include "core/stores/ProgressStore.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "rewards/CurrencyData.h"

namespace {

class CrateItemTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    playfab.isNeedConnect = true;  // offline: every push raises the save version
  }
  static std::shared_ptr<CurrencyData> Amount(Currency currency) {
    auto data = std::make_shared<CurrencyData>();
    data->currency = currency;
    data->displayName_ = "coins";
    return data;
  }
  PlayfabController playfab;
  AnalyticEvents analytics;
};

TEST_F(CrateItemTest, SinglePlayerCarIsTheWholeReward) {
  CrateData_Item item;
  item.carOffline = "MiJeep";
  // A currency is set next to the car to show that the car wins: the 500 must not reach the
  // balance.
  item.craft = Amount(Currency::MoneySingle);
  item.num = 500;
  item.SaveReward();
  EXPECT_TRUE(ProgressStore::GetBool("MiJeep", false));
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 0);
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);
  EXPECT_EQ(analytics.lastEventName, "Car");
  EXPECT_EQ(analytics.lastParams.at("Gained"), "assembly");
}

TEST_F(CrateItemTest, CurrencyRewardsAndTheirEvents) {
  struct Case {
    Currency currency;
    const char* event;  // "" for none
  };
  for (const Case& c : {Case{Currency::Gold, "Gold"}, Case{Currency::Money, "Dollars"},
                        Case{Currency::MoneySingle, ""}}) {
    // Without clearing, the single-player case would still see "Dollars" from the case before it,
    // although it sends no event.
    analytics.lastEventName.clear();
    CrateData_Item item;
    item.craft = Amount(c.currency);
    item.num = 30;
    item.SaveReward();
    EXPECT_EQ(analytics.lastEventName, c.event);
    if (*c.event != '\0') {
      EXPECT_EQ(analytics.lastParams.at("Gained"), "chest");
    }
  }
  EXPECT_EQ(PlayerInfo::gold, 30);
  EXPECT_EQ(PlayerInfo::money, 30);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 30);
}

TEST_F(CrateItemTest, EmptyItemGrantsNothingButStillPushes) {
  CrateData_Item item;
  item.SaveReward();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);
}

TEST_F(CrateItemTest, CarNamesForDisplay) {
  CrateData_Item item;
  // An empty car list reads as "Random"; otherwise the names are joined by a comma without a
  // space.
  EXPECT_EQ(item.GetCarNames(), "Random");
  auto a = std::make_shared<CarData>();
  a->displayName = "Hauler";
  auto b = std::make_shared<CarData>();
  b->displayName = "Rover";
  item.cars = {a, b};
  EXPECT_EQ(item.GetCarNames(), "Hauler,Rover");
}

TEST_F(CrateItemTest, AFlagWithoutTargetCarsGoesToTheCarShownWithIt) {
  auto flag = std::make_shared<FlagData>();
  flag->displayName = "Stripes";
  CrateData_Item item;
  item.craft = flag;
  item.carRandom = std::make_shared<CarInfo>("Rover", 0, 0, 0, 0, "0", "0", "", "");
  // SaveReward drops the item's carRandom, so a second shared pointer keeps the car alive for
  // checking its flag.
  const std::shared_ptr<CarInfo> shown = item.carRandom;
  item.SaveReward();
  EXPECT_TRUE(shown->HasFlag("Stripes"));
  EXPECT_EQ(item.carRandom, nullptr);
  // No car shown and none to pick: nothing is granted, and nothing breaks.
  CrateData_Item none;
  none.craft = flag;
  none.SaveReward();
}

}  // namespace
