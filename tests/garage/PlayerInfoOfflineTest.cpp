/*
 * Checks how a newly reachable car is found and announced. Setup stores a snapshot of the cars the
 * player already has, and CheckNewCar later compares the catalogue with it, so a test has to call
 * Setup before the change it wants noticed. A car becomes available through enough "exp" for its
 * price or through an owned flag stored under its name. The catalogue and the driven car come from
 * replaceable static hooks: the first tests supply plain lists, and the last one uses the real
 * CarsList and CarSettings.
 */
#include "garage/PlayerInfoOffline.h"

#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"
#include "garage/UI_NewCar.h"
#include "platform/engine.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class NewCarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerInfoOffline::Reset();
    // Both hooks capture this and read the members at call time, so a test can change driven after
    // SetUp. They are static and would outlive the fixture, hence the Reset in TearDown.
    PlayerInfoOffline::catalogue = [this] { return list; };
    PlayerInfoOffline::currentPlayerCar = [this] { return driven; };
    garage.currentCar = 0;
  }
  void TearDown() override { PlayerInfoOffline::Reset(); }
  ScopedDeviceStorage storage;
  GarageController garage;
  // Truck and Tractor share a price on purpose, for the tie. The positions matter too: Jeep is 1
  // and Truck is 2.
  std::vector<PlayerInfoOffline::CatalogueCar> list{
      {"Starter", 0}, {"Jeep", 1000}, {"Truck", 3000}, {"Tractor", 3000}, {"Tank", 9000}};
  std::string driven = "Starter";
};

TEST_F(NewCarTest, MostExpensiveNewCarWinsAndTiesKeepCatalogueOrder) {
  ProgressStore::SetInt("exp", 500);
  PlayerInfoOffline::Setup();
  EXPECT_EQ(PlayerInfoOffline::cars, std::vector<std::string>{"Starter"});
  // 3500 covers Jeep, Truck and Tractor but not Tank at 9000. The two at 3000 tie, and Truck
  // stands first.
  ProgressStore::SetInt("exp", 3500);
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "Truck");
  PlayerInfoOffline::Setup();
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "");  // Tractor is in the new snapshot
}

TEST_F(NewCarTest, OwnedFlagCountsAndTheShownOrDrivenCarNever) {
  PlayerInfoOffline::Setup();
  ProgressStore::SetBool("Tank", true);
  ProgressStore::SetBool("Jeep", true);
  // Tank would win on price, but the driven car is left out, so Jeep is next; selecting index 1 in
  // the garage then rules out Jeep as well.
  driven = "Tank";
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "Jeep");
  garage.currentCar = 1;
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "");
}

TEST_F(NewCarTest, NothingWithoutSnapshotCatalogueOrPlayerCar) {
  ProgressStore::SetBool("Tank", true);
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "");
  PlayerInfoOffline::Setup();
  driven = "";
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "");
}

TEST_F(NewCarTest, TryViewNewCarShowsThePopupAndRetakesTheSnapshot) {
  EngineWorld world;
  UI_Garage_controller hub;
  hub.win_NewCar = GameObject::Create("win_NewCar");
  hub.win_NewCar->SetActive(false);
  auto* popup = hub.win_NewCar->AddComponent<UI_NewCar>();
  popup->txt_CarName = GameObject::Create("txt_CarName", hub.win_NewCar->transform)->AddComponent<Text>();
  PlayerInfoOffline::Setup();
  ProgressStore::SetBool("Truck", true);
  PlayerInfoOffline::TryViewNewCar();
  EXPECT_TRUE(hub.win_NewCar->ActiveSelf());
  EXPECT_EQ(popup->txt_CarName->text, "Truck");
  EXPECT_EQ(PlayerInfoOffline::carNew, "Truck");
  EXPECT_EQ(PlayerInfoOffline::GetCarID("Truck"), 2);
  // Showing Truck took a new snapshot that includes it, so the same car is not announced twice.
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "");
}

}  // namespace

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "platform/engine.h"

namespace {

TEST(NewCarCatalogueTest, SnapshotReadsTheCarCatalogueAndThePlayersCar) {
  ScopedDeviceStorage storage;
  EngineWorld world;
  PlayerInfoOffline::Reset();
  auto* list = GameObject::Create("CarsList")->AddComponent<CarsList>();
  for (auto [name, price] : {std::pair{"Starter", 0}, std::pair{"Jeep", 1000}, std::pair{"Truck", 3000}}) {
    GameObject* car = GameObject::Create(name);
    car->SetActive(false);
    auto* settings = car->AddComponent<CarSettings>();
    settings->name = name;
    settings->price = price;
    list->AddCar(car);
  }
  GameObject* driven = GameObject::Create("Starter");
  CarSettings::instance = driven->AddComponent<CarSettings>();
  PlayerInfoOffline::Setup();
  EXPECT_EQ(PlayerInfoOffline::cars, std::vector<std::string>{"Starter"});
  // 1500 reaches Jeep at 1000 but not Truck at 3000.
  ProgressStore::SetInt("exp", 1500);
  EXPECT_EQ(PlayerInfoOffline::CheckNewCar(), "Jeep");
  EXPECT_EQ(PlayerInfoOffline::GetCarID("Truck"), 2);
  PlayerInfoOffline::Reset();
}

}  // namespace
