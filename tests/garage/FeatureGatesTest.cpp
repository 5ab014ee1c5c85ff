#include "garage/UI_Garage_controller.h"

#include "../career/CareerFixture.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace {

// A hub of its own: every gate's open and closed button, the pointers, the
// multiplayer unlock offer and the explanation window, on the test career's locations.
std::string GateHubScene() {
  nlohmann::json hub = {{"type", "UI_Garage_controller"},
                        {"location_CarTime", "Location_1_2"}, {"location_CarTime_Tutorial", "Location_1_3"},
                        {"location_Task", "Location_1_1"},
                        {"location_DailyMode", "Location_2_1"}, {"location_DM_Tutorial", "Location_2_2"},
                        {"location_FreeStuff", "Location_1_1"}, {"location_FreeStuff_Tutorial", "Location_1_1"},
                        {"location_Leagues", "Location_9_9"},
                        {"location_MP", "Location_1_2"}, {"location_MP_Tutorial", "Location_1_3"},
                        {"winAccessClose", {{"ref", "Hub/winAccessClose"}}},
                        {"txt_WinCloseFunc", {{"ref", "Hub/winAccessClose/txt"}}},
                        {"btnPlayMPOpen", {{"ref", "Hub/btnPlayMPOpen"}}}};
  nlohmann::json children = nlohmann::json::array();
  const auto add = [&](const std::string& name, bool active) {
    children.push_back({{"name", name}, {"active", active}});
    hub[name] = {{"ref", "Hub/" + name}};
  };
  for (const char* gate : {"CarTime", "Task", "DailyMode", "FreeStuff", "Leagues", "MP"}) {
    add(std::string("btnOpen_") + gate, false);
    add(std::string("btnClose_") + gate, true);
  }
  for (const char* pointer : {"btnCarTimeTutorial", "btnFreeStuffTutorial", "btnDMTutorial", "btnMPTutorial"})
    add(pointer, false);
  children.push_back({{"name", "btnPlayMPOpen"}, {"active", false}});
  children.push_back({{"name", "winAccessClose"}, {"active", false},
                      {"children", {{{"name", "txt"}, {"components", {{{"type", "Text"}}}}}}}});
  nlohmann::json scene = {{"objects", {{{"name", "Hub"}, {"components", {hub}}, {"children", children}}}}};
  return scene.dump();
}

class FeatureGatesTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    service->LoadData("", "");
    PlayerInfo::isAvailableMP = false;
    SceneManager::LoadSceneFromText(GateHubScene(), "gates");
    ASSERT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors()[0];
    hub = UI_Garage_controller::instance.Get();
    ASSERT_NE(hub, nullptr);
  }
  void TearDown() override {
    PlayerInfo::Reset();
    CareerTest::TearDown();
  }
  void Finish(const std::string& id) { Loc(id).isFinished = true; }
  bool Shown(const char* name) const { return GameObject::Find(name) != nullptr; }
  EngineWorld world;
  UI_Garage_controller* hub = nullptr;
};

TEST_F(FeatureGatesTest, FeaturesOpenWithEveryLocationUpToTheGateAndPointersShowOnce) {
  // The car assembly's gate is the second location: the second alone is not enough.
  Finish("Location_1_2");
  hub->SetupCloseBtns();
  EXPECT_FALSE(Shown("btnOpen_CarTime"));
  EXPECT_TRUE(Shown("btnClose_CarTime"));
  EXPECT_TRUE(Shown("btnClose_MP"));
  Finish("Location_1_1");
  hub->SetupCloseBtns();
  EXPECT_TRUE(Shown("btnOpen_Task"));
  EXPECT_FALSE(Shown("btnClose_Task"));
  EXPECT_TRUE(Shown("btnOpen_CarTime"));
  EXPECT_FALSE(Shown("btnOpen_DailyMode"));
  // A gate location missing from the list never opens.
  EXPECT_FALSE(Shown("btnOpen_Leagues"));
  // Multiplayer passed while locked: the unlock offer, no open button, so no pointer yet.
  EXPECT_TRUE(Shown("btnPlayMPOpen"));
  EXPECT_FALSE(Shown("btnOpen_MP"));
  EXPECT_FALSE(Shown("btnClose_MP"));
  EXPECT_FALSE(Shown("btnMPTutorial"));
  EXPECT_FALSE(ProgressStore::GetBool("isUnlockMPTutorial", false));
  // The assembly pointer: its own location is not finished yet.
  EXPECT_TRUE(Shown("btnCarTimeTutorial"));
  EXPECT_TRUE(ProgressStore::GetBool("isUnlockCarTimeTutorial", false));
  // Free stuff opens on a finished pointer location: never a pointer, flag unset.
  EXPECT_FALSE(Shown("btnFreeStuffTutorial"));
  EXPECT_FALSE(ProgressStore::GetBool("isUnlockFreeStuffTutorial", false));
  GameObject::Find("btnCarTimeTutorial")->SetActive(false);
  PlayerInfo::isAvailableMP = true;
  hub->SetupCloseBtns();
  EXPECT_FALSE(Shown("btnCarTimeTutorial"));  // once per player
  EXPECT_TRUE(Shown("btnOpen_MP"));
  EXPECT_FALSE(Shown("btnPlayMPOpen"));
  EXPECT_TRUE(Shown("btnMPTutorial"));
}

TEST_F(FeatureGatesTest, LockedButtonNamesTheOpeningLocation) {
  EXPECT_EQ(hub->GetNumLocationForUnblock("DailyMode"), 4);
  EXPECT_EQ(hub->GetNumLocationForUnblock("Leagues"), 7);  // not in the list: length + 1
  hub->Click_BtnClose("DailyMode");
  EXPECT_TRUE(Shown("winAccessClose"));
  EXPECT_EQ(hub->txt_WinCloseFunc->text, "accessCloseDesc");  // no language service: the key
  GameObject::Find("winAccessClose")->SetActive(false);
  LogCapture log;
  hub->Click_BtnClose("Shop");
  EXPECT_FALSE(Shown("winAccessClose"));
  EXPECT_TRUE(log.Contains("no feature gate \"Shop\""));
}

TEST_F(FeatureGatesTest, StartChecksAgainEverySecondAndTheFifthTryLoadsTheProgress) {
  service->isLoaded = false;
  Engine::StepFrames(2);  // the hub starts: the locations are not loaded yet
  EXPECT_FALSE(Shown("btnOpen_Task"));
  Engine::RunSeconds(4.5);
  EXPECT_EQ(hub->checkNum, 4);
  EXPECT_FALSE(service->isLoaded);
  Engine::RunSeconds(1.0);
  EXPECT_EQ(hub->checkNum, 5);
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
