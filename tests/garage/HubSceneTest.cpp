// The garage hub on the shipped "menu" scene, reached by the real start-up road:
// the top bar, a closed feature, the showroom stepped to a car, its upgrade panel
// and a bought paint that the next start shows again.

#include "core/CarSettings.h"
#include "DataDirectoryFixture.h"
#include "FinishedTutorial.h"
#include "core/stores/ProgressStore.h"
#include "core/CarsList.h"
#include "garage/GarageController.h"
#include "garage/UI_CarSelect.h"
#include "garage/UI_CarSelectItem.h"
#include "garage/UI_Garage_controller.h"
#include "online/StartupJob.h"
#include "platform/ads/LocalAds.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/store/LocalStore.h"
#include "platform/ui.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the shipped menu by tapping objects found by path, and reads the outcome from label
// texts, the progress store and the controllers' singletons. Each test first writes its progress
// into `storage.db` through a short-lived `DeviceStorage`. `Start()` then opens that same file as
// the current storage, installs the local services and runs the start-up job to the menu. Seeding
// must therefore come before `Start()`, and a second `Start()` in one test acts as a restart on
// the data the first run left.
struct HubSceneTest : DataDirectoryFixture {
  void TearDown() override {
    // The engine goes down first, while the services and the storage its objects may use are still
    // there. The current pointer is cleared before the storage it points to is destroyed, and the
    // base fixture goes last because the database file lies under `dir`.
    Engine::Shutdown();
    Ads::Uninstall();
    Store::Uninstall();
    DeviceStorage::SetCurrent(nullptr);
    storage.reset();
    DataDirectoryFixture::TearDown();
  }
  // One start of the game on the test's data directory, up to the menu.
  void Start() {
    Engine::Shutdown();
    // There is no storage on a test's first start. On a restart the old data must be on disk by
    // now, because `make_unique` below opens the file before the assignment destroys the old
    // object.
    if (storage) storage->Save();
    // The current storage is a plain pointer, so it is cleared before the assignment below deletes
    // the object it refers to.
    DeviceStorage::SetCurrent(nullptr);
    storage = std::make_unique<DeviceStorage>((dir / "storage.db").string());
    DeviceStorage::SetCurrent(storage.get());
    InstallLocalServices(ReachabilityStatus::NetVerified);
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
  // A missing object or text gives a marker holding the path instead of a null access, so a failed
  // comparison names the label that was not found. A label inside a hidden window gives the marker
  // too, since `Find` returns null for hidden objects.
  static std::string Label(const char* path) {
    GameObject* o = GameObject::Find(path);
    Text* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string("<no label ") + path + ">";
  }
  // A tap on a shown button, then the frame it happens in.
  static void Tap(const char* path) {
    GameObject* o = GameObject::Find(path);
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    // The assertion leaves only `Tap`, which keeps the null button from being used below; the
    // calling test goes on after the failure.
    ASSERT_NE(button, nullptr) << path << " is not a shown button";
    EXPECT_TRUE(button->Click()) << path << " does not answer";
    Engine::StepFrames(1);
  }
  // Empty until the first `Start()`. The fixture owns it, while `DeviceStorage` holds only the raw
  // pointer to it as the current one.
  std::unique_ptr<DeviceStorage> storage;
};

TEST_F(HubSceneTest, TopBarGateShowroomAndPaintOnTheShippedMenu) {
  {
    // The block ends the life of `first` before `Start()` opens the same path, so the values have
    // to be saved and the current pointer cleared inside it.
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
  // The window object still exists but is hidden; the tests read a null from `Find` as "not
  // shown".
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
  // The colour is copied by value, since the swatch belongs to a scene that the second `Start()`
  // tears down.
  const Color bought = GameObject::Find("Hub/winColor/swatch_3")->GetComponent<Image>()->color;
  Tap("Hub/winColor/swatch_3");
  Tap("Hub/winColor/btnBuyColor");
  // The paint costs 2000, so 2500 - 2000 leaves 500, and the top bar and the store must agree on
  // it.
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "500");
  EXPECT_EQ(ProgressStore::GetInt("money"), 500);
  EXPECT_EQ(GameObject::Find("Hub/winColor/btnBuyColor"), nullptr);  // nothing left to buy

  // Nothing is seeded this time: the selected car and its paint can come only from what the first
  // run stored.
  Start();
  Engine::RunSeconds(2.5);
  ASSERT_TRUE(CarSettings::instance);
  EXPECT_EQ(UI_Garage_controller::instance->carName->text, "DuneRunner");
  const Color paint = CarSettings::instance->carMat->GetMaterial().color();
  EXPECT_NEAR(paint.r, bought.r, 0.01f);
  EXPECT_NEAR(paint.g, bought.g, 0.01f);
  EXPECT_NEAR(paint.b, bought.b, 0.01f);
}

// The price shown is the one for the next level and grows by 1000 a level: 1000 at level 0, 2000
// at level 1, 3000 at level 2.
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
  // Only the unit at the end is checked, not the amount. A missing label fails here as well,
  // because its marker ends in '>'.
  EXPECT_EQ(Label("Hub/winUpgrade/panelFuel/upgFuel").back(), 'L');
  Tap("Hub/winUpgrade/btnBuy");
  EXPECT_EQ(Label("Hub/winUpgrade/level"), "Level 1/20");
  EXPECT_EQ(Label("Hub/winUpgrade/price"), "2000");
  // 30000 - 1000 = 29000. The same amount is expected again after the advert, which raises the
  // level without taking coins.
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "29000");
  Tap("Hub/winUpgrade/adsButton");
  Engine::RunSeconds(1);  // the video plays and pays
  EXPECT_EQ(Label("Hub/winUpgrade/level"), "Level 2/20");
  EXPECT_EQ(ProgressStore::GetInt("numADUpgrade"), 1);
  EXPECT_EQ(Label("Hub/winHead/moneyText"), "29000");
  Tap("Hub/winUpgrade/btnClose");
  // The panel behind the window must show the new level and price once the window closes, though
  // both purchases were made in the window.
  EXPECT_EQ(Label("Hub/winCars/panelUpg/fuelLevel"), "Level 2/20");
  EXPECT_EQ(Label("Hub/winCars/panelUpg/btnUpg_fuel/fuelPrice"), "3000");
}

// The price depends on how far the slider stands from 100, in either direction. A size of 150 is
// 50 away and costs 2000; a suspension of 80 is 20 away and costs 4000, so the two sliders have
// different rates.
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
  // Sizes are stored per car, under the word "Size" followed by the car's name.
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
  // The default of 100 lets this hold whether the key was never written or holds the standard
  // value; a stored 80 would fail.
  EXPECT_EQ(ProgressStore::GetInt("Suspension" + car, 100), 100);
  EXPECT_NE(GameObject::Find("Hub/winCars"), nullptr);
}


TEST_F(HubSceneTest, CarStripHoldsTheCarsThePacksNotBoughtAndTwoTeasers) {
  {
    DeviceStorage first((dir / "storage.db").string());
    DeviceStorage::SetCurrent(&first);
    ProgressStore::SetInt("exp", 3500);
    first.Save();
    DeviceStorage::SetCurrent(nullptr);
  }
  // Each pack its own price, so a label showing another pack's price shows up.
  LocalStoreConfig prices;
  for (const auto& [id, price] : {std::pair{"qz_suvs", "$3.99"}, std::pair{"qz_trucks", "$2.49"},
                                  std::pair{"qz_tractors", "$1.49"}, std::pair{"qz_wars", "$4.49"}})
    prices.prices[id] = StorePriceEntry{"", "", price, "USD", 1000000, true};
  // The store is installed ahead of `Start()` so that the hub comes up with these prices;
  // `TearDown` uninstalls it.
  Store::Install(std::make_shared<LocalStore>(prices));
  Start();
  Engine::RunSeconds(3.5);
  Tap("Hub/winMain/btnGarage");
  UI_CarSelect* carousel = UI_CarSelect::instance;
  ASSERT_NE(carousel, nullptr);
  // Both sides list the pack flags by the same index, so a different order in one of them would
  // mark the wrong pack as bought.
  for (int t = 0; t < 4; ++t) EXPECT_EQ(carousel->packsNameInPrefs[static_cast<size_t>(t)], CarsList::PackFlag(t));
  RecyclingListView* strip = carousel->hScroller.Get();
  const int sorted = static_cast<int>(CarsList::instance->carsSorted.size());
  EXPECT_EQ(strip->NumberOfCells(), sorted + 4 + 1 + 1 + 2 + 2);  // the four packs, then the teasers
  // A cell's object is named after its kind and its data index, as in "Offer 12". The result is
  // null when no such cell is shown.
  const auto cell = [&](const std::string& name) {
    GameObject* o = GameObject::Find("Hub/winCars/carousel/hScroller/Content/" + name);
    return o != nullptr ? o->GetComponent<UI_CarSelectItem>() : nullptr;
  };
  // The list reuses a few cell objects for all its rows, so the row is scrolled into view and
  // given a frame before its object can be found. A wrong kind for the index also fails, because
  // the name then matches nothing.
  const auto tapCell = [&](int index, const std::string& name) {
    strip->JumpToDataIndex(index);
    Engine::StepFrames(1);
    Tap(("Hub/winCars/carousel/hScroller/Content/" + name + " " + std::to_string(index)).c_str());
    Engine::RunSeconds(0.5);
  };
  // The sum above is `sorted` + 10, so the last index is `sorted` + 9. The two teasers take the
  // last two places, the league one first.
  strip->JumpToDataIndex(sorted + 9);
  Engine::StepFrames(1);
  ASSERT_NE(cell("Shadow " + std::to_string(sorted + 8)), nullptr);
  EXPECT_TRUE(cell("Shadow " + std::to_string(sorted + 8))->IsLeague());
  EXPECT_FALSE(cell("Shadow " + std::to_string(sorted + 9))->IsLeague());

  // A pack car: shown with the lock and its pack's price; the stored car stays.
  const int stored = ProgressStore::GetInt("currenCar", -1);
  tapCell(sorted + 4, "Offer");
  EXPECT_EQ(Label("Hub/winCars/carName"), "HaulTruck");
  EXPECT_NE(GameObject::Find("Hub/winCars/carousel/btnLock"), nullptr);
  EXPECT_EQ(Label("Hub/winCars/carousel/btnBuyCarsPack_TRUCKs/price"), "$2.49");
  // Only the button of the shown car's own pack appears.
  EXPECT_EQ(GameObject::Find("Hub/winCars/carousel/btnBuyCarsPack_SUVs"), nullptr);
  EXPECT_EQ(ProgressStore::GetInt("currenCar", -1), stored);
  // Its pack button opens the shop's cars tab on that pack's details.
  Tap("Hub/winCars/carousel/btnBuyCarsPack_TRUCKs");
  EXPECT_NE(GameObject::Find("Hub/winShop/cars"), nullptr);
  EXPECT_EQ(Label("Hub/winShop/carPack/namePack"), "Truck pack");
  EXPECT_EQ(Label("Hub/winShop/carPack/pricePack"), "$2.49");
  EXPECT_NE(GameObject::Find("Hub/winShop/carPack/carsTrucks/HaulTruck"), nullptr);
  EXPECT_EQ(GameObject::Find("Hub/winShop/carPack/carsSUVs/DuneRunner"), nullptr);
  Tap("Hub/winShop/btnClose");
  EXPECT_NE(GameObject::Find("Hub/winCars/carousel"), nullptr);  // back on the strip

  // A second tap on the same car does nothing until the window is shown again.
  tapCell(2, "Normal");
  EXPECT_EQ(Label("Hub/winCars/carName"), "DuneRunner");
  EXPECT_EQ(Label("Hub/winCars/carousel/go_carInfo/txt_speed"), "140 km/h");
  Tap("Hub/winCars/btnNextCar");
  // The name is read instead of written out, so the test does not depend on which car follows; it
  // only has to differ, or the ignored tap below would prove nothing.
  const std::string next = Label("Hub/winCars/carName");
  ASSERT_NE(next, "DuneRunner");
  tapCell(2, "Normal");
  EXPECT_EQ(Label("Hub/winCars/carName"), next);
  Tap("Hub/winCars/btnBack");
  Tap("Hub/winMain/btnGarage");
  tapCell(2, "Normal");
  EXPECT_EQ(Label("Hub/winCars/carName"), "DuneRunner");

  // The league teaser opens the league window and puts the stored car back.
  tapCell(sorted + 8, "Shadow");
  EXPECT_NE(GameObject::Find("Hub/winLeague"), nullptr);
  EXPECT_EQ(GarageController::instance->currentCar, ProgressStore::GetInt("currenCar", -1));
}


TEST_F(HubSceneTest, AReadyTimedCarOpensTheAssemblyWindowWhenTheMenuStarts) {
  {
    DeviceStorage first((dir / "storage.db").string());
    DeviceStorage::SetCurrent(&first);
    // Entries are separated by a space, put before each one but the first:
    // "Location_1_1,True,True,60 Location_1_2,True,True,60" and so on. The first four carry
    // True,True and the last five False,False.
    std::string locations;
    for (int i = 1; i <= 9; ++i)
      locations += fmt::format("{}Location_1_{},{}", i > 1 ? " " : "", i, i <= 4 ? "True,True,60" : "False,False,1000000");
    ProgressStore::SetString("Locations", locations);
    ProgressStore::SetString("carTime", "0/2/0/0");
    first.Save();
    DeviceStorage::SetCurrent(nullptr);
  }
  Start();
  Engine::RunSeconds(3.5);
  // No tap comes before this check: the start of the menu alone has to open the window.
  EXPECT_NE(GameObject::Find("Hub/winCarTime/go_GetCar"), nullptr);
  Tap("Hub/winCarTime/go_GetCar/btnGetCar");
  EXPECT_EQ(Label("Hub/win_NewCar/txt_CarName"), "SandStorm");
  // Taking the car moves the first two fields from 0/2 to 1/3. The remaining fields are left out
  // of the comparison.
  EXPECT_EQ(ProgressStore::GetString("carTime", "").substr(0, 4), "1/3/");
}

}  // namespace
