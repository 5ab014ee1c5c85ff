#include "garage/UI_Garage_controller.h"

#include "../career/CareerFixture.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"

namespace {

class FeatureGatesTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    service->LoadData("", "");
    hub.gates["CarTime"].location = "Location_1_2";
    hub.gates["CarTime"].pointerLocation = "Location_1_3";
    hub.gates["Task"].location = "Location_1_1";
    hub.gates["DailyMode"].location = "Location_2_1";
    hub.gates["FreeStuff"].location = "Location_1_1";
    hub.gates["Leagues"].location = "Location_1_3";
    hub.gates["MP"].location = "Location_1_2";
    hub.gates["MP"].pointerLocation = "Location_1_2";
    PlayerInfo::isAvailableMP = false;
  }
  void TearDown() override {
    PlayerInfo::Reset();
    CareerTest::TearDown();
  }
  void Finish(const std::string& id) { Loc(id).isFinished = true; }
  UI_Garage_controller hub;
};

TEST_F(FeatureGatesTest, FeaturesOpenWithTheCareerAndPointersShowOnce) {
  hub.SetupCloseBtns();
  EXPECT_FALSE(hub.gates["Task"].openShown);
  EXPECT_TRUE(hub.gates["MP"].closedShown);
  Finish("Location_1_1");
  Finish("Location_1_2");
  hub.SetupCloseBtns();
  EXPECT_TRUE(hub.gates["Task"].openShown);
  EXPECT_FALSE(hub.gates["Task"].closedShown);
  EXPECT_TRUE(hub.gates["CarTime"].openShown);
  EXPECT_FALSE(hub.gates["DailyMode"].openShown);
  EXPECT_TRUE(hub.btnPlayMPOpenShown);
  EXPECT_FALSE(hub.gates["MP"].closedShown);
  // The car assembly pointer: its own location is not finished yet.
  EXPECT_TRUE(hub.gates["CarTime"].pointerShown);
  EXPECT_TRUE(ProgressStore::GetBool("isUnlockCarTimeTutorial", false));
  // The multiplayer pointer location is already finished: no pointer.
  EXPECT_FALSE(hub.gates["MP"].pointerShown);
  hub.gates["CarTime"].pointerShown = false;
  hub.SetupCloseBtns();
  EXPECT_FALSE(hub.gates["CarTime"].pointerShown);
}

TEST_F(FeatureGatesTest, LockedButtonNamesTheOpeningLocation) {
  EXPECT_EQ(hub.GetNumLocationForUnblock("DailyMode"), 4);
  EXPECT_EQ(hub.GetNumLocationForUnblock("Nothing"), 0);
  hub.Click_BtnClose("DailyMode");
  EXPECT_TRUE(hub.winAccessCloseShown);
}

TEST_F(FeatureGatesTest, CheckRetriesUntilTheLocationsAreLoaded) {
  service->isLoaded = false;
  hub.CheckCloseBtns();
  int retries = 0;
  while (hub.checkTimer >= 0 && retries < 100) {
    hub.Tick(0.5f);
    ++retries;
  }
  EXPECT_EQ(hub.checkNum, 5);
  EXPECT_TRUE(service->isLoaded);  // the fifth try forced a local load
}

}  // namespace

#include "garage/GarageController.h"
#include "garage/WinUpgradeController.h"
#include "platform/storage.h"

namespace {

TEST(ShowroomRulesTest, SeasonalCarNeedsFiftyPumpkins) {
  ScopedDeviceStorage storage;
  struct Case {
    const char* car;
    int pumpkins;
    bool available;
  };
  for (const Case& c : {Case{"Schwimmwagen", 49, false}, Case{"Schwimmwagen", 50, true}, Case{"MiJCar", 90, false}}) {
    ProgressStore::SetInt("Pumpkins", c.pumpkins);
    EXPECT_EQ(GarageController::IsAvailableByEvent(c.car), c.available) << c.car << " " << c.pumpkins;
  }
  EXPECT_EQ(WinUpgradeController::WinchPowerText(1500), "1500 H");
}

}  // namespace
