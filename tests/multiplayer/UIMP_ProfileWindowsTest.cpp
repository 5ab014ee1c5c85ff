// The rename form and the take-off button: the free rename works once, the paid
// one charges single-player money only for an accepted name it can pay for, and
// taking an item off selects the first and stores the list.

#include "multiplayer/UIMP_Avatars.h"
#include "multiplayer/UIMP_Driver.h"

#include "core/DriverData.h"
#include "core/DriverInfo.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

struct ProfileWindowsTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  void SetUp() override {
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    PlayerInfo::username = "Before";
  }
  void TearDown() override {
    PlayerInfo::Reset();
    ProgressStore::DeleteAll();
  }
};

TEST_F(ProfileWindowsTest, PaidRenameChargesOnlyForAnAcceptedNameItCanPay) {
  struct Case {
    const char* name;
    int money;
    bool renamed;
    int moneyAfter;
    const char* usernameAfter;
  };
  const Case cases[] = {
      {"Racer", 500, true, 300, "Racer"},
      {"Racer", 199, false, 199, "Before"},  // too little money
      {"", 500, false, 500, "Before"},
      {" ", 500, false, 500, "Before"},
      {"Ab", 500, false, 500, "Before"},     // two letters
      {"A /", 500, false, 500, "Before"},    // one letter without blanks and "/"
      {"Ёж ", 500, true, 300, "Ёж"},         // letters, not bytes, are counted
  };
  for (const Case& c : cases) {
    LogCapture log;
    auto* window = GameObject::Create("Avatars")->AddComponent<UIMP_Avatars>();
    window->priceChangeName = 200;
    PlayerInfo::username = "Before";
    ProgressStore::SetInt("money", c.money);
    EXPECT_EQ(window->Click_ChangeUsername(c.name), c.renamed) << "\"" << c.name << "\"";
    EXPECT_EQ(ProgressStore::GetInt("money", -1), c.moneyAfter) << "\"" << c.name << "\"";
    EXPECT_EQ(PlayerInfo::username, c.usernameAfter) << "\"" << c.name << "\"";
  }
}

TEST_F(ProfileWindowsTest, FreeRenameWorksOnceAndCostsNothing) {
  auto* window = GameObject::Create("Avatars")->AddComponent<UIMP_Avatars>();
  window->priceChangeName = 200;
  ProgressStore::SetInt("money", 500);
  PlayerInfo::isCanChangeUsernameFree = true;
  EXPECT_FALSE(window->Click_ChangeUsername_Free("Ab"));
  EXPECT_TRUE(PlayerInfo::isCanChangeUsernameFree);
  EXPECT_TRUE(window->Click_ChangeUsername_Free("Racer"));
  EXPECT_EQ(PlayerInfo::username, "Racer");
  EXPECT_FALSE(PlayerInfo::isCanChangeUsernameFree);
  EXPECT_FALSE(window->Click_ChangeUsername_Free("Other"));
  EXPECT_EQ(PlayerInfo::username, "Racer");
  EXPECT_EQ(ProgressStore::GetInt("money", -1), 500);
}

TEST_F(ProfileWindowsTest, TakeOffSelectsTheFirstAndStoresTheList) {
  for (const char* name : {"Driver_A", "Driver_B"}) {
    auto d = std::make_shared<DriverData>();
    d->displayName = name;
    PlayerInfo::drivers.push_back(std::make_shared<DriverInfo>(d, 0));
  }
  PlayerInfo::drivers[1]->state = 1;
  auto* shop = GameObject::Create("Drivers")->AddComponent<UIMP_Driver>();
  shop->driverInfo = PlayerInfo::drivers[1];
  shop->Click_Delete();
  EXPECT_TRUE(PlayerInfo::drivers[0]->IsSelected());
  EXPECT_FALSE(PlayerInfo::drivers[1]->IsSelected());
  EXPECT_EQ(ProgressStore::GetString("Drivers", ""), PlayerInfo::GetDriversAsString());

  LogCapture log;
  shop->driverInfo = nullptr;
  shop->Click_Delete();
  EXPECT_TRUE(log.Contains("UIMP_Driver", LogLevel::Warning));
}

}  // namespace
