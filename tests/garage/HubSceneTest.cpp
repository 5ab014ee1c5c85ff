// The garage hub on the shipped "menu" scene, reached by the real start-up road:
// the top bar, a closed feature, the showroom stepped to a car, its upgrade panel
// and a bought paint that the next start shows again.

#include "core/CarSettings.h"
#include "FinishedTutorial.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"
#include "online/StartupJob.h"
#include "platform/ads/LocalAds.h"
#include "platform/backend/LocalBackend.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_services/LocalGameServices.h"
#include "platform/reachability/LocalReachability.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct HubSceneTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("dustline_hub_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Device::SetDataDirectory(dir.string());
  }
  void TearDown() override {
    Engine::Shutdown();
    Ads::Uninstall();
    DeviceStorage::SetCurrent(nullptr);
    storage.reset();
    Device::Reset();
    std::filesystem::remove_all(dir);
  }
  // One start of the game on the test's data directory, up to the menu.
  void Start() {
    Engine::Shutdown();
    if (storage) storage->Save();
    DeviceStorage::SetCurrent(nullptr);
    storage = std::make_unique<DeviceStorage>((dir / "storage.db").string());
    DeviceStorage::SetCurrent(storage.get());
    LocalBackendConfig backendConfig;
    backendConfig.dataDirectory = dir.string();
    Backend::Install(std::make_shared<LocalBackend>(backendConfig));
    GameServices::Install(std::make_shared<LocalGameServices>());
    LocalReachabilityConfig reach;
    reach.verdict = ReachabilityStatus::NetVerified;
    Reachability::Install(std::make_shared<LocalReachability>(reach));
    LocalAdsConfig adverts;  // a phone with memory enough and a link the adverts accept
    adverts.memoryMB = 4000;
    adverts.link = NetworkLink::LocalArea;
    Ads::Install(std::make_shared<LocalAds>(adverts));
    std::string error;
    StoreFinishedTutorial();
    ASSERT_TRUE(StartupJob::Run(20, error)) << error;
    ASSERT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors()[0];
    ASSERT_TRUE(UI_Garage_controller::instance);
    ASSERT_TRUE(GarageController::instance);
  }
  static std::string Label(const char* path) {
    GameObject* o = GameObject::Find(path);
    Text* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string("<no label ") + path + ">";
  }
  // A tap on a shown button, then the frame it happens in.
  static void Tap(const char* path) {
    GameObject* o = GameObject::Find(path);
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    ASSERT_NE(button, nullptr) << path << " is not a shown button";
    EXPECT_TRUE(button->Click()) << path << " does not answer";
    Engine::StepFrames(1);
  }
  std::unique_ptr<DeviceStorage> storage;
};

TEST_F(HubSceneTest, TopBarGateShowroomAndPaintOnTheShippedMenu) {
  {
    DeviceStorage first((dir / "storage.db").string());
    DeviceStorage::SetCurrent(&first);
    ProgressStore::SetInt("money", 2500);
    ProgressStore::SetInt("exp", 3500);
    first.Save();
    DeviceStorage::SetCurrent(nullptr);
  }
  Start();
  Engine::RunSeconds(3.5);
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "2500");
  EXPECT_EQ(Label("Hub/winHead/fuelText"), "10/10");
  Tap("Hub/winMain/btnClose_DailyMode");
  EXPECT_EQ(Label("Hub/winAccessClose/txt_WinCloseFunc"), "Finish location 6 to open");
  Tap("Hub/winAccessClose/btnClose");
  EXPECT_EQ(GameObject::Find("Hub/winAccessClose"), nullptr);
  Tap("Hub/winMain/btnGarage");
  Tap("Hub/winCars/btnNextCar");
  Tap("Hub/winCars/btnNextCar");
  EXPECT_EQ(Label("Hub/winCars/carName"), "DuneRunner");
  EXPECT_EQ(Label("Hub/winCars/panelUpg/btnUpg_fuel/fuelPrice"), "1000");
  for (const char* level : {"fuelLevel", "winchLevel", "speedLevel", "powerLevel"})
    EXPECT_EQ(Label((std::string("Hub/winCars/panelUpg/") + level).c_str()), "Level 0/20");
  EXPECT_EQ(GameObject::Find("Hub/winCars/lockCar"), nullptr);
  EXPECT_NE(GameObject::Find("Hub/winCars/btnPlay"), nullptr);
  Tap("Hub/winCars/panelUpg/btnUpg_color");
  EXPECT_EQ(GameObject::Find("Hub/winCars"), nullptr);
  const Color bought = GameObject::Find("Hub/winColor/swatch_3")->GetComponent<Image>()->color;
  Tap("Hub/winColor/swatch_3");
  Tap("Hub/winColor/btnBuyColor");
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "500");
  EXPECT_EQ(ProgressStore::GetInt("money"), 500);
  EXPECT_EQ(GameObject::Find("Hub/winColor/btnBuyColor"), nullptr);  // nothing left to buy

  Start();
  Engine::RunSeconds(2.5);
  ASSERT_TRUE(CarSettings::instance);
  EXPECT_EQ(UI_Garage_controller::instance->carName->text, "DuneRunner");
  const Color paint = CarSettings::instance->carMat->GetMaterial().color();
  EXPECT_NEAR(paint.r, bought.r, 0.01f);
  EXPECT_NEAR(paint.g, bought.g, 0.01f);
  EXPECT_NEAR(paint.b, bought.b, 0.01f);
}

TEST_F(HubSceneTest, UpgradeWindowBuysTheNextLevelForCoinsAndForAnAdvert) {
  {
    DeviceStorage first((dir / "storage.db").string());
    DeviceStorage::SetCurrent(&first);
    ProgressStore::SetInt("money", 30000);
    first.Save();
    DeviceStorage::SetCurrent(nullptr);
  }
  Start();
  Engine::RunSeconds(3.5);
  Tap("Hub/winMain/btnGarage");
  Tap("Hub/winCars/panelUpg/btnUpg_fuel");
  EXPECT_EQ(Label("Hub/winUpgrade/level"), "Level 0/20");
  EXPECT_EQ(Label("Hub/winUpgrade/price"), "1000");
  EXPECT_EQ(Label("Hub/winUpgrade/panelFuel/upgFuel").back(), 'L');
  Tap("Hub/winUpgrade/btnBuy");
  EXPECT_EQ(Label("Hub/winUpgrade/level"), "Level 1/20");
  EXPECT_EQ(Label("Hub/winUpgrade/price"), "2000");
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "29000");
  Tap("Hub/winUpgrade/adsButton");
  Engine::RunSeconds(1);  // the video plays and pays
  EXPECT_EQ(Label("Hub/winUpgrade/level"), "Level 2/20");
  EXPECT_EQ(ProgressStore::GetInt("numADUpgrade"), 1);
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "29000");
  Tap("Hub/winUpgrade/btnClose");
  EXPECT_EQ(Label("Hub/winCars/panelUpg/fuelLevel"), "Level 2/20");
  EXPECT_EQ(Label("Hub/winCars/panelUpg/btnUpg_fuel/fuelPrice"), "3000");
}

TEST_F(HubSceneTest, SizeWindowPricesTheDistanceFrom100AndBuysTheSlidersValue) {
  {
    DeviceStorage first((dir / "storage.db").string());
    DeviceStorage::SetCurrent(&first);
    ProgressStore::SetInt("money", 30000);
    first.Save();
    DeviceStorage::SetCurrent(nullptr);
  }
  Start();
  Engine::RunSeconds(3.5);
  Tap("Hub/winMain/btnGarage");
  Tap("Hub/winCars/btnSize");
  GameObject::Find("Hub/winSize/slider_Size")->GetComponent<Slider>()->SetValue(150);
  Engine::StepFrames(1);
  EXPECT_EQ(Label("Hub/winSize/txt_PriceSize"), "2000");
  ASSERT_TRUE(CarSettings::instance);
  const std::string car = CarSettings::instance->name;
  Tap("Hub/winSize/btnSize");
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "28000");
  EXPECT_EQ(ProgressStore::GetInt("Size" + car), 150);
  // A preview left unbought goes when the window closes.
  GameObject::Find("Hub/winSize/slider_Suspension")->GetComponent<Slider>()->SetValue(80);
  Engine::StepFrames(1);
  EXPECT_EQ(Label("Hub/winSize/txt_PriceSuspension"), "4000");
  Tap("Hub/winSize/btnClose");
  EXPECT_EQ(CarSettings::instance->currSuspension, 100);
  EXPECT_EQ(ProgressStore::GetInt("Suspension" + car, 100), 100);
  EXPECT_NE(GameObject::Find("Hub/winCars"), nullptr);
}

}  // namespace
