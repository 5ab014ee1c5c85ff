// The multiplayer menu: upgrades sold for multiplayer money up to the last
// level and never on credit, the shown car stored only once it is owned, and
// the garage's reopen request set by a race scene and cleared by the menu.

#include "multiplayer/MP_UI.h"
#include "multiplayer/UIMP_MainMenu.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct MainMenuTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  std::unique_ptr<AllData> data;
  UpgradeData engine;
  void SetUp() override {
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    data = std::make_unique<AllData>();
    for (auto [name, req] : {std::pair{"Buggy", 0}, std::pair{"Pickup", 30}}) {
      auto c = std::make_shared<CarData>();
      c->displayName = name;
      c->reqCraft = req;
      data->Cars.push_back(c);
    }
    AllData::Instance = data.get();
    engine.upgradeName = "Engine";
    engine.priceBase = 100;
    engine.priceKoef = 0.5f;
    engine.maxLevel = 2;
  }
  void TearDown() override {
    AllData::Instance = nullptr;
    PlayerInfo::Reset();
    ProgressStore::DeleteAll();
  }
};

TEST_F(MainMenuTest, UpgradesAreSoldOnlyBelowTheLastLevelAndWhenPaid) {
  struct Case {
    int level, money;
    bool sold;
    int moneyAfter, levelAfter;
  };
  const Case cases[] = {
      {0, 100, true, 0, 1},     // price 100 at level 0
      {1, 200, true, 50, 2},    // price 150 at level 1
      {1, 149, false, 149, 1},  // cannot pay: nothing charged
      {2, 1000, false, 1000, 2},  // already at maxLevel
  };
  for (const Case& c : cases) {
    LogCapture log;
    CarInfo car("Buggy", 0, c.level, 0, 0, "0", "0", "0", "0");
    PlayerInfo::money = c.money;
    EXPECT_EQ(UIMP_MainMenu::BuyUpgrade(car, engine), c.sold) << "level " << c.level;
    EXPECT_EQ(PlayerInfo::money, c.moneyAfter) << "level " << c.level;
    EXPECT_EQ(car.engine, c.levelAfter) << "level " << c.level;
    if (c.sold) {
      EXPECT_EQ(PlayerInfo::GetCarProgress("Buggy", false)->engine, c.levelAfter);
    }
  }
}

TEST_F(MainMenuTest, ShownCarIsStoredOnlyWhenOwned) {
  auto* menu = GameObject::Create("Menu")->AddComponent<UIMP_MainMenu>();
  ProgressStore::SetInt("currenCar_MP", 0);
  PlayerInfo::currentCar_MP = 1;
  menu->SpawnCar_MP();
  EXPECT_FALSE(menu->isOwned);
  EXPECT_EQ(menu->craftsText, "0/30");
  EXPECT_EQ(ProgressStore::GetInt("currenCar_MP", -1), 0);

  CarInfo pickup("Pickup", 30, 0, 0, 0, "0", "0", "0", "0");
  PlayerInfo::SetCarProgress(pickup);
  menu->SpawnCar_MP();
  EXPECT_TRUE(menu->isOwned);
  EXPECT_EQ(ProgressStore::GetInt("currenCar_MP", -1), 1);

  LogCapture log;
  PlayerInfo::currentCar_MP = 7;
  menu->SpawnCar_MP();
  EXPECT_TRUE(log.Contains("UIMP_MainMenu", LogLevel::Warning));
}

TEST_F(MainMenuTest, RaceSceneAsksTheGarageToReopenTheMenuUntilItCloses) {
  GameObject::Create("RaceUI")->AddComponent<MP_UI>();
  Engine::StepFrames(1);
  EXPECT_TRUE(PlayerInfo::isNeedOpenMPInGarage);
  auto* menu = GameObject::Create("Menu")->AddComponent<UIMP_MainMenu>();
  menu->gameObject->SetActive(false);
  EXPECT_FALSE(PlayerInfo::isNeedOpenMPInGarage);
}

}  // namespace
