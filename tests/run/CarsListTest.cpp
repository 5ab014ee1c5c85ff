// The single-player car catalogue: name conversions and the lists derived from
// ownership flags, experience, pack flags and the timed assembly.

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "garage/CarTimeController.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from an empty ProgressStore and a catalogue of six cars, so a result depends
// only on the flags and experience that the test itself sets. The cars differ in type, price and
// the timed and offer marks, enough to tell apart the rules that sort them into lists.
struct CarsListFixture : ::testing::Test {
  EngineWorld world;
  CarsList* list = nullptr;

  // The order of the Add calls fixes the car ids, counted from 0, so BigTruck is 0 and FastSuv is
  // 5. Inserting or moving a car here breaks the id checks. The store is wiped here as well as in
  // TearDown, so progress left by another test cannot open a car.
  void SetUp() override {
    ProgressStore::DeleteAll();
    GameObject* go = GameObject::Create("CarsList");
    list = go->AddComponent<CarsList>();
    // Catalogue order is not price order on purpose.
    Add("BigTruck", "Truck", 1, 500);
    Add("MiJCar", "MiJCar", 0, 0);
    Add("TimeCar", "Timer", 0, 100, /*time*/ true);
    Add("OfferCar", "Offer", 1, 50, false, /*offer*/ true);
    Add("MiJeep", "Jeep", 0, 0);
    Add("FastSuv", "Fast", 0, 1000);
  }
  void TearDown() override { ProgressStore::DeleteAll(); }

  // The object's name serves as the template name, which is also the key of the ownership flag,
  // while settingsName is the separate name held in CarSettings. Most pairs differ on purpose, so
  // a lookup that mixes up the two fails.
  void Add(const char* templateName, const char* settingsName, int type, int price, bool time = false,
           bool offer = false) {
    GameObject* car = GameObject::Create(templateName);
    car->SetActive(false);
    auto* s = car->AddComponent<CarSettings>();
    s->name = settingsName;
    s->typeCar = type;
    s->price = price;
    s->isCarTime = time;
    s->isCarOffer = offer;
    list->AddCar(car);
  }
  // Reduces the references to template names in list order, so a comparison checks both membership
  // and sorting.
  static std::vector<std::string> Names(const std::vector<CarsList::CarRef>& cars) {
    std::vector<std::string> out;
    for (const auto& c : cars) out.push_back(CarsList::TemplateName(c.Get()));
    return out;
  }
  using Names_t = std::vector<std::string>;
};

TEST_F(CarsListFixture, NameConversions) {
  LogCapture log;
  EXPECT_EQ(list->GetCarID("FastSuv"), 5);
  // The fallback 0 is also BigTruck's real id, so the result alone cannot show a miss; only the
  // logged error does. FindCarID returns -1 instead and suits callers that must tell the
  // difference.
  EXPECT_EQ(list->GetCarID("Nope"), 0);
  EXPECT_TRUE(log.Contains("GetCarID is null: Nope", LogLevel::Error));
  EXPECT_EQ(list->FindCarID("Nope"), -1);
  EXPECT_EQ(list->GetCarSettingsName("BigTruck"), "Truck");
  EXPECT_EQ(list->GetCarSettingsName("Nope"), "");
  EXPECT_EQ(list->GetTemplateName("Jeep"), "MiJeep");
  EXPECT_EQ(list->GetTemplateName("jeep"), "");  // exact case
  EXPECT_EQ(list->GetCarSettings("Nope"), nullptr);
}

// With no experience and no flags, only the cars with price 0 are open. Locked cars follow by
// price, 500 before 1000, and TimeCar comes last although it costs just 100. The unowned OfferCar
// is in none of the lists.
TEST_F(CarsListFixture, FreshPlayerSeesFreeCarsThenLockedThenTimeCars) {
  list->SetupCarsSorted();
  EXPECT_EQ(Names(list->carsOpened), (Names_t{"MiJCar", "MiJeep"}));
  EXPECT_EQ(Names(list->carsSorted), (Names_t{"MiJCar", "MiJeep", "BigTruck", "FastSuv", "TimeCar"}));
  EXPECT_EQ(Names(list->carsTime), (Names_t{"TimeCar"}));
  EXPECT_EQ(Names(list->carsRoulette), (Names_t{"MiJCar", "BigTruck", "FastSuv"}));
}

// With 600 experience BigTruck at 500 opens and FastSuv at 1000 stays locked. TimeCar at 100 and
// OfferCar at 50 stay closed too, so experience does not open timed or offer cars.
TEST_F(CarsListFixture, OpeningByExperiencePackAndOwnership) {
  struct Case {
    const char* name;
    const char* flag;
    int exp;
    Names_t opened;
  } cases[] = {
      {"Experience", "", 600, {"MiJCar", "MiJeep", "BigTruck"}},
      // A truck pack opens ordinary trucks at any price, never the offer truck.
      {"TruckPack", "TRUCKsPack", 0, {"MiJCar", "MiJeep", "BigTruck"}},
      // An owned offer car sorts among the opened by price; MiJeep stays off the roulette.
      {"OwnedOffer", "OfferCar", 0, {"MiJCar", "MiJeep", "OfferCar"}},
  };
  for (const Case& c : cases) {
    // The same list object serves all rows, so the store is emptied first; otherwise the truck
    // pack would still be set in the ownership row.
    ProgressStore::DeleteAll();
    // An empty flag name means that the row sets no flag.
    if (*c.flag) ProgressStore::SetBool(c.flag, true);
    ProgressStore::SetInt("exp", c.exp);
    list->SetupCarsSorted();
    EXPECT_EQ(Names(list->carsOpened), c.opened) << c.name;
    EXPECT_EQ(std::count_if(list->carsRoulette.begin(), list->carsRoulette.end(),
                            [](const auto& r) { return r->name == "MiJeep" || r->name == "OfferCar"; }),
              0)
        << c.name;
  }
}

// The controller is not passed to the list, so SetupCarsSorted has to find it by itself. With
// carID 1 the assembly is past index 0, which makes TimeCar finished. The rebuild then also writes
// to the store: it saves the ownership flag and moves the car from carsTime to the opened cars.
TEST_F(CarsListFixture, FinishedAssemblyMarksTheTimeCarOwned) {
  CarTimeController assembly;
  assembly.cars = {"OtherCar"};  // TimeCar is not listed: it counts as index 0
  assembly.carID = 1;
  list->SetupCarsSorted();
  EXPECT_TRUE(ProgressStore::GetBool("TimeCar"));
  EXPECT_EQ(Names(list->carsOpened), (Names_t{"MiJCar", "MiJeep", "TimeCar"}));
  EXPECT_TRUE(list->carsTime.empty());
}

// SetupCarsSorted must replace the old contents. If it appended, the second call would double the
// entries.
TEST_F(CarsListFixture, RebuildingGivesTheSameLists) {
  ProgressStore::SetInt("exp", 600);
  list->SetupCarsSorted();
  const auto sorted = Names(list->carsSorted);
  const auto roulette = Names(list->carsRoulette);
  list->SetupCarsSorted();
  EXPECT_EQ(Names(list->carsSorted), sorted);
  EXPECT_EQ(Names(list->carsRoulette), roulette);
}

// Type 1 fits BigTruck and OfferCar, and the fixed seed makes the 20 draws repeatable. A type that
// no car has gives an empty reference, which callers must check before use.
TEST_F(CarsListFixture, RandomCarOfAType) {
  Random::InitState(7);
  for (int i = 0; i < 20; ++i) {
    auto car = list->GetRandomCarByType(1);
    ASSERT_TRUE(car);
    EXPECT_EQ(CarsList::SettingsOf(car.Get())->typeCar, 1);
  }
  EXPECT_FALSE(list->GetRandomCarByType(3));
}

TEST(CarSettingsRules, UpgradesClampsAndTrack) {
  // Each upgrade level adds 5% of the base value: 20 levels double 60 to 120, and 5 levels turn
  // 100 into 125.
  EXPECT_FLOAT_EQ(CarSettings::Upgraded(60, 20), 120);
  EXPECT_FLOAT_EQ(CarSettings::Upgraded(60, 0), 60);
  EXPECT_FLOAT_EQ(CarSettings::Upgraded(100, 5), 125);
  EXPECT_FLOAT_EQ(CarSettings::ClampPercent(50, 80, 200), 80);
  EXPECT_FLOAT_EQ(CarSettings::ClampPercent(250, 80, 200), 200);
  EXPECT_FLOAT_EQ(CarSettings::ClampPercent(120, 80, 200), 120);
  // The factor is the first value divided by the second, but at least 1, so 140 against 150 gives
  // 1. A zero divisor also gives 1.
  EXPECT_FLOAT_EQ(CarSettings::TrackFactor(200, 150), 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(CarSettings::TrackFactor(140, 150), 1);
  EXPECT_FLOAT_EQ(CarSettings::TrackFactor(90, 150), 1);
  EXPECT_FLOAT_EQ(CarSettings::TrackFactor(200, 0), 1);
}

TEST(CarSettingsRules, LegacyIndexKeyedSavesAreRead) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  EXPECT_EQ(CarSettings::KeySuffix("MiJCar", 3), "MiJCar");  // neither key
  ProgressStore::SetInt("fuel3", 4);
  EXPECT_EQ(CarSettings::KeySuffix("MiJCar", 3), "3");  // only the old key
  ProgressStore::SetInt("fuelMiJCar", 2);
  EXPECT_EQ(CarSettings::KeySuffix("MiJCar", 3), "MiJCar");  // both: the new one

  // With the new key gone, fuel3 is the only fuel entry left. GetUpgrade runs with id 0 and so
  // finds neither fuel0 nor fuelMiJCar, and the level stays 0 instead of becoming 4.
  ProgressStore::DeleteKey("fuelMiJCar");
  ProgressStore::SetInt("speed3", 20);
  GameObject* car = GameObject::Create("Car");
  auto* s = car->AddComponent<CarSettings>();
  s->name = "MiJCar";
  s->baseFuel = 60;
  s->GetUpgrade();  // id 0 without a catalogue: the old keys are "3" only for id 3
  EXPECT_EQ(s->fuelLevel, 0);
  ProgressStore::DeleteAll();
}

// The saved percentages are limited when GetUpgrade reads them: 50 is raised to 80 and 250 is
// lowered to 200.
TEST(CarSettingsRules, SizeIsClampedIntoItsRange) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  ProgressStore::SetInt("SizeMiJCar", 50);
  ProgressStore::SetInt("SuspensionMiJCar", 250);
  GameObject* car = GameObject::Create("Car");
  auto* s = car->AddComponent<CarSettings>();
  s->name = "MiJCar";
  s->GetUpgrade();
  EXPECT_FLOAT_EQ(s->currSize, 80);
  EXPECT_FLOAT_EQ(s->currSuspension, 200);
  ProgressStore::DeleteAll();
}

TEST(CarSettingsRules, DescriptionInTheStoredLanguage) {
  EngineWorld world;
  SettingsStore::DeleteAll();
  GameObject* car = GameObject::Create("Car");
  auto* s = car->AddComponent<CarSettings>();
  s->desc = {{"en", "A small car"}, {"de", "Ein kleines Auto"}};
  // No language is stored yet, and the result is empty rather than the first or the English text.
  EXPECT_EQ(s->GetDesc(), "");
  SettingsStore::SetString("lang", "de");
  EXPECT_EQ(s->GetDesc(), "Ein kleines Auto");
  // The stored language is still de, which now has no entry, so there is no fallback to English
  // here either.
  s->desc = {{"en", "A small car"}};
  EXPECT_EQ(s->GetDesc(), "");
  SettingsStore::DeleteAll();
}

}  // namespace
