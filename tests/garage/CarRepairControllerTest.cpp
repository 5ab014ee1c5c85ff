/*
 * Checks how finished runs wear a car out, how the repair that follows is timed and shortened, and
 * how repaired cars are announced. A car's stored record is its run count and the repair's end
 * time, as in "2,0"; the third run sets an end time one hour ahead. Tick moves a finished car to
 * carsRepaired, and TryViewRepairedCar takes it from there into the garage popup. Tests move the
 * game clock by hand while the device clock stands still.
 */
#include "garage/CarRepairController.h"

#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/storage.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

namespace {

class CarRepairTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1700000000;
  // The device clock is fixed before InitLocal so that the game clock starts at kNow, and isCan is
  // switched on because no run is counted without it.
  void SetUp() override {
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kNow);
    clock.InitLocal();
    repair.isCan = true;
  }
  // The device clock is shared by the whole process, so it is put back for the tests that follow.
  void TearDown() override {
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  // Moves the game clock only; the device clock stays at kNow.
  void Advance(int seconds) { clock.now.secondsSinceYearOne += seconds; }
  ScopedDeviceStorage storage;
  GameClock clock;
  CarRepairController repair;
};

TEST_F(CarRepairTest, ThirdRunPutsTheCarIntoRepair) {
  const char* expected[] = {"1,0", "2,0"};
  for (const char* text : expected) {
    repair.AddDamageToCar("MiJeep");
    EXPECT_EQ(ProgressStore::GetString("CarRepair_MiJeep", ""), text);
  }
  repair.AddDamageToCar("MiJeep");
  auto car = repair.GetCarRepair("MiJeep");
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->isRepair());
  EXPECT_EQ(car->timeStamp, kNow + 3600);
  // A full hour shows as 60 minutes, with no hours field.
  EXPECT_EQ(car->GetTimerAsString(), "60:00");
  EXPECT_EQ(repair.cars.size(), 1u);
}

// The repair lasts 3600 seconds, so two skips and the one second advanced must cover all of it.
// The record then returns to "0,0" and counting starts over.
TEST_F(CarRepairTest, TwoAdvertSkipsEndTheRepairAtTheNextTick) {
  for (int i = 0; i < 3; ++i) repair.AddDamageToCar("MiJeep");
  repair.AddRepairToCar("MiJeep");
  repair.AddRepairToCar("MiJeep");
  Advance(1);
  repair.Tick(1.0f);
  ASSERT_EQ(repair.carsRepaired.size(), 1u);
  EXPECT_EQ(repair.carsRepaired[0]->carNamePrefab, "MiJeep");
  EXPECT_EQ(ProgressStore::GetString("CarRepair_MiJeep", ""), "0,0");
}

TEST_F(CarRepairTest, RuleOffCountsNothing) {
  repair.isCan = false;
  repair.AddDamageToCar("MiJeep");
  EXPECT_FALSE(ProgressStore::HasKey("CarRepair_MiJeep"));
  EXPECT_EQ(repair.GetCarRepair("MiJeep"), nullptr);
}

// Only A loads: B lacks its second field, C holds no numbers, D has a run count out of range, and
// E has nothing stored.
TEST_F(CarRepairTest, LoadIgnoresShortOrUnreadableRecords) {
  ProgressStore::SetString("CarRepair_A", "2,0");
  ProgressStore::SetString("CarRepair_B", "2");
  ProgressStore::SetString("CarRepair_C", "x,y");
  ProgressStore::SetString("CarRepair_D", "99,0");
  repair.LoadCars({"A", "B", "C", "D", "E"});
  ASSERT_EQ(repair.cars.size(), 1u);
  EXPECT_EQ(repair.cars[0]->carNamePrefab, "A");
  EXPECT_EQ(repair.cars[0]->numRace, 2);
}

}  // namespace

#include "garage/UI_CarRepair.h"
#include "garage/UI_Garage_controller.h"
#include "platform/engine.h"

namespace {

// With the game clock not yet running, the end time is taken from the device clock, and a Tick in
// that state must not finish the repair early.
TEST_F(CarRepairTest, ARepairStartedBeforeTheGameClockRunsLastsItsHourOnTheDeviceClock) {
  clock.isInitialized = false;
  for (int i = 0; i < 3; ++i) repair.AddDamageToCar("MiJeep");
  EXPECT_EQ(repair.GetCarRepair("MiJeep")->timeStamp, kNow + 3600);
  repair.Tick(1.0f);
  EXPECT_TRUE(repair.carsRepaired.empty());
  EXPECT_TRUE(repair.GetCarRepair("MiJeep")->isRepair());
}

TEST_F(CarRepairTest, RepairedCarsAreAnnouncedOneAtATimeInTheOrderTheyWereRepaired) {
  EngineWorld world;
  // Each car is repaired before the next is damaged, which fixes the expected order: HaulTruck,
  // then MiJeep.
  for (const char* car : {"HaulTruck", "MiJeep"}) {
    for (int i = 0; i < 3; ++i) repair.AddDamageToCar(car);
    repair.AddRepairToCar(car);
    repair.AddRepairToCar(car);
    Advance(1);
    repair.Tick(1.0f);
  }
  // Then the garage opens.
  GameObject* hubObject = GameObject::Create("Hub");
  auto* hub = hubObject->AddComponent<UI_Garage_controller>();
  GameObject* popupObject = GameObject::Create("win_RepairCar", hubObject->transform);
  // The popup starts hidden, so finding it active later proves that the controller opened it.
  popupObject->SetActive(false);
  popupObject->AddComponent<UI_CarRepair>();
  hub->win_RepairCar = popupObject;
  ASSERT_EQ(repair.carsRepaired.size(), 2u);
  repair.TryViewRepairedCar();
  EXPECT_TRUE(popupObject->ActiveSelf());
  EXPECT_EQ(popupObject->GetComponent<UI_CarRepair>()->car->carNamePrefab, "HaulTruck");
  // Showing a car removes it from the waiting list, so the second call moves on to MiJeep.
  ASSERT_EQ(repair.carsRepaired.size(), 1u);
  repair.TryViewRepairedCar();
  EXPECT_EQ(popupObject->GetComponent<UI_CarRepair>()->car->carNamePrefab, "MiJeep");
  EXPECT_TRUE(repair.carsRepaired.empty());
}

}  // namespace

#include "core/CarsList.h"
#include "online/ABTest.h"

namespace {

TEST_F(CarRepairTest, TheRepairTestLoadsTheStoredCountsSoARestartKeepsThem) {
  EngineWorld world;
  CarsList* list = GameObject::Create("CarsList")->AddComponent<CarsList>();
  list->carNames = {"MiJeep"};
  ProgressStore::SetString("CarRepair_MiJeep", "2,0");
  // Starts switched off, so the expectation below shows that creating the test variant turns the
  // rule on.
  repair.isCan = false;
  ABTest test("Test_RepairCar", "Variant_RepairCar_1", 100, "");
  EXPECT_TRUE(repair.isCan);
  ASSERT_NE(repair.GetCarRepair("MiJeep"), nullptr);
  repair.AddDamageToCar("MiJeep");  // the third run, not a fresh first
  // Had the stored "2,0" not been loaded, this run would have been written as "1,0".
  EXPECT_EQ(ProgressStore::GetString("CarRepair_MiJeep", ""), "3," + std::to_string(kNow + 3600));
}

}  // namespace
