// Reading, merging and writing the "Areas" and "Locations" progress texts, and
// the unlock questions asked over them.
#include "CareerFixture.h"

#include "platform/log.h"

namespace {

// Each entry reads id, bought flag, finished flag, best time, then optional car names, with commas
// inside an entry and a space between entries. A location nobody has timed is written with 1000000
// as its time, so the field is never empty.
const char* kFresh =
    "Location_1_1,False,False,1000000 Location_1_2,False,False,1000000 Location_1_3,False,False,1000000 "
    "Location_2_1,False,False,1000000 Location_2_2,False,False,1000000 Location_2_3,False,False,1000000";

TEST_F(CareerTest, FirstStartStoresFreshTextsInCatalogueOrder) {
  // The default text spells its flags in lower case, while the stored text below has "False": a
  // load parses the defaults and writes them out again in its own spelling, so the two strings
  // differ on purpose.
  EXPECT_EQ(service->DefaultAreasText(), "Area_1,false Area_2,false");
  service->LoadData("", "");
  EXPECT_TRUE(service->isLoaded);
  EXPECT_EQ(ProgressStore::GetString("Areas"), "Area_1,False Area_2,False");
  EXPECT_EQ(ProgressStore::GetString("Locations"), kFresh);
  EXPECT_EQ(service->GetLocationsProgressAsString(), kFresh);
}

// A merge keeps a purchase that either text holds, so an area ends unbought only when neither side
// has it as true.
TEST_F(CareerTest, AreaPurchasesAreNeverLostInAMerge) {
  struct Case {
    const char* name;
    const char* stored;
    const char* given;
    // The flags expected after the merge. In the first case the stored text has Area_1 and the
    // given one Area_2, so both end up bought; in the last, "yes" and a missing flag both read as
    // false.
    bool area1, area2;
  } cases[] = {
      {"either side bought", "Area_1,True Area_2,False", "Area_1,False Area_2,True", true, true},
      {"given shorter keeps stored", "Area_1,False Area_2,True", "Area_1,False", false, true},
      {"other order matched by id", "Area_2,True Area_1,False", "Area_1,False Area_2,False", false, true},
      {"letter case", "Area_1,false Area_2,false", "Area_1,TRUE Area_2,tRuE", true, true},
      {"unreadable flag is false", "Area_1,False Area_2,False", "Area_1,yes Area_2", false, false},
  };
  for (const auto& c : cases) {
    // Without this, a purchase from the case before would still be stored and would be merged into
    // this one.
    ProgressStore::DeleteAll();
    ProgressStore::SetString("Areas", c.stored);
    service->LoadData(c.given, "");
    EXPECT_EQ(service->GetAreaProgress("Area_1")->isBuyed, c.area1) << c.name;
    EXPECT_EQ(service->GetAreaProgress("Area_2")->isBuyed, c.area2) << c.name;
    // The count stays at two even when the given text names one area: the missing one is added
    // back instead of being lost.
    EXPECT_EQ(service->areasProgress.size(), 2u) << c.name;
  }
}

TEST_F(CareerTest, UnknownAndRepeatedAreasAreDropped) {
  // Area_2 comes twice with opposite flags and the first one wins. Area_9 is not in the catalogue,
  // and the result keeps the order of the given text, not that of the catalogue.
  service->LoadData("Area_9,True Area_2,True Area_2,False Area_1,False", "");
  ASSERT_EQ(service->areasProgress.size(), 2u);
  EXPECT_EQ(service->areasProgress[0]->Id(), "Area_2");
  EXPECT_TRUE(service->areasProgress[0]->isBuyed);
  EXPECT_EQ(ProgressStore::GetString("Areas"), "Area_2,True Area_1,False");
}

TEST_F(CareerTest, GivenLocationsMergeWithStoredAndMissingOnesAreAppended) {
  service->LoadData("", "");
  // The second load must carry this finish over although its given text does not mention
  // Location_1_1.
  Loc("Location_1_1").SetProgress(true, true, 30, "MiJCar");
  service->LoadData("", "Location_2_2,True,True,44,Truck Location_1_2,False,True,80");
  std::vector<std::string> order;
  for (const auto& l : service->locationsProgress) order.push_back(l->Id());
  // The two given entries lead in their given order; the four others follow in catalogue order.
  EXPECT_EQ(order, (std::vector<std::string>{"Location_2_2", "Location_1_2", "Location_1_1", "Location_1_3",
                                             "Location_2_1", "Location_2_3"}));
  EXPECT_TRUE(Loc("Location_1_1").isFinished);  // a stored finish the given text lacks is kept
  EXPECT_EQ(Loc("Location_2_2").time, 44);
  EXPECT_EQ(Loc("Location_2_2").cars, (std::vector<std::string>{"Truck"}));
}

// The older form has no finished flag: its third field is already the time, and its single flag
// sets both bought and finished. A time that is not a number, is negative or is beyond the range
// of a float (1e39) becomes kNoTime, but the flags beside it still count. "A,,A,B" gives two cars,
// as blanks and repeats are skipped. An entry with too few fields is dropped whole, so even its
// True flag is lost.
TEST_F(CareerTest, LocationEntriesInEveryForm) {
  struct Case {
    const char* name;
    const char* entry;
    bool bought, finished;
    float time;
    size_t cars;
  } cases[] = {
      {"current form", "Location_1_1,True,False,61,MiJCar", true, false, 61, 1},
      {"older form", "Location_1_1,True,55,MiJCar", true, true, 55, 1},
      {"older form false", "Location_1_1,False,55", false, false, 55, 0},
      {"flags any case", "Location_1_1,fALSE,TRUE,70", false, true, 70, 0},
      {"bad time", "Location_1_1,True,True,NaN", true, true, LocationInfo::kNoTime, 0},
      {"huge time", "Location_1_1,True,True,1e39", true, true, LocationInfo::kNoTime, 0},
      {"negative time", "Location_1_1,True,True,-20", true, true, LocationInfo::kNoTime, 0},
      {"repeated and empty cars", "Location_1_1,True,True,40,A,,A,B", true, true, 40, 2},
      {"too few fields: fresh", "Location_1_1,True", false, false, LocationInfo::kNoTime, 0},
  };
  for (const auto& c : cases) {
    ProgressStore::DeleteAll();  // each entry on a fresh device: nothing stored to merge with
    service->LoadData("", c.entry);
    auto& loc = Loc("Location_1_1");
    EXPECT_EQ(loc.isBuyed, c.bought) << c.name;
    EXPECT_EQ(loc.isFinished, c.finished) << c.name;
    EXPECT_EQ(loc.time, c.time) << c.name;
    EXPECT_EQ(loc.cars.size(), c.cars) << c.name;
  }
}

TEST_F(CareerTest, UnknownLocationsAreLoggedAndDroppedDuplicatesKept) {
  LogCapture log;
  service->LoadData("", "Location_7_1,True,True,5 Location_1_2,True,True,5 Location_1_2,False,False,9");
  EXPECT_TRUE(log.Contains("GetLocationData is null: Location_7_1", LogLevel::Error));
  // Two entries for Location_1_2 plus the five other catalogue locations make seven; Location_7_1
  // adds none.
  EXPECT_EQ(service->locationsProgress.size(), 7u);
  EXPECT_TRUE(Loc("Location_1_2").isFinished);  // lookups find the first
  EXPECT_EQ(service->GetOrdinaryNumLocation("Location_1_2"), 0);
  // An id that is not in the list gives the list's size, one past the last index, so the result
  // must be checked before it is used as an index.
  EXPECT_EQ(service->GetOrdinaryNumLocation("Location_9_9"), 7);
}

TEST_F(CareerTest, FinishedAllLocationsToFollowsStoredOrder) {
  // Stored order here is 1_1 finished, 2_1 unfinished, 1_2 finished.
  service->LoadData("", "Location_1_1,True,True,5 Location_2_1,False,False,5 Location_1_2,True,True,5");
  EXPECT_TRUE(service->IsFinishedAllLocationTo("Location_1_1"));
  // An unfinished entry of a later area blocks an earlier one that comes after it.
  EXPECT_FALSE(service->IsFinishedAllLocationTo("Location_1_2"));
  EXPECT_FALSE(service->IsFinishedAllLocationTo("Location_9_9"));
  // The capture starts only now, so the message has to come from the single call that follows.
  LogCapture log;
  service->IsFinishedAllLocationTo("Location_1_1");
  EXPECT_TRUE(log.Contains("IsFinishedAllLocationTo: Location_1_1, Location_1_1 - True"));
}

TEST_F(CareerTest, LocationsOpenInOrderOrByPurchase) {
  service->LoadData("", "");
  // This counts the finished locations at the head of the area, not the playable ones: it is 0
  // while Location_1_1 can already be played. An unknown area also gives 0.
  EXPECT_EQ(service->GetNumLocationsAvailableInArea("Area_1"), 0);
  EXPECT_EQ(service->GetNumLocationsAvailableInArea("Area_9"), 0);
  EXPECT_TRUE(service->IsLocationPlayable(Loc("Location_1_1")));
  EXPECT_FALSE(service->IsLocationPlayable(Loc("Location_1_2")));
  // Finished but not bought: the count rises to 1, which opens Location_1_2 and nothing beyond it.
  Loc("Location_1_1").SetProgress(false, true, 20, "MiJCar");
  EXPECT_EQ(service->GetNumLocationsAvailableInArea("Area_1"), 1);
  EXPECT_TRUE(service->IsLocationPlayable(Loc("Location_1_2")));
  EXPECT_FALSE(service->IsLocationPlayable(Loc("Location_1_3")));
  // Bought but not finished, so it can be played although Location_1_2 before it is still undone.
  Loc("Location_1_3").SetProgress(true, false, -1, "");
  EXPECT_TRUE(service->IsLocationPlayable(Loc("Location_1_3")));
  EXPECT_EQ(service->GetNumLocationsAvailableInArea("Area_1"), 1);  // a gap stops the count
}

TEST_F(CareerTest, AreasOpenByPriceZeroAndByStars) {
  service->LoadData("", "");
  // The result is false even though this same call opens Area_1, so a caller can't use it to learn
  // that a free area has opened.
  EXPECT_FALSE(service->OpenAreasByRules());
  EXPECT_TRUE(service->GetAreaProgress("Area_1")->isBuyed);  // price 0
  EXPECT_FALSE(service->GetAreaProgress("Area_2")->isBuyed);
  // Finishes alone, with no purchase and no car, bring enough stars to open Area_2.
  for (const char* id : {"Location_1_1", "Location_1_2", "Location_1_3"}) Loc(id).SetProgress(false, true, 99, "");
  EXPECT_TRUE(service->OpenAreasByRules());
  EXPECT_TRUE(service->GetAreaProgress("Area_2")->isBuyed);
  EXPECT_EQ(ProgressStore::GetString("Areas"), "Area_1,True Area_2,True");
}

TEST_F(CareerTest, CurrentLocationFollowsAReload) {
  service->LoadData("", "");
  service->locationCurr = service->GetLocationProgress("Location_1_2");
  service->LoadData("", "");
  ASSERT_TRUE(service->locationCurr);
  // This compares the objects and not the ids: the selection must be the very entry the reloaded
  // list holds, not one left over from the list before.
  EXPECT_EQ(service->locationCurr, service->GetLocationProgress("Location_1_2"));
}

TEST_F(CareerTest, WritersLoadFirstWhenListsAreMissing) {
  LogCapture log;
  // LoadData has not been called in this test. The getter reports the missing lists as an error,
  // loads them itself and still returns a complete text.
  EXPECT_EQ(service->GetAreasProgressAsString(), "Area_1,False Area_2,False");
  EXPECT_TRUE(log.Contains("GetAreasProgressAsString", LogLevel::Error));
  EXPECT_TRUE(service->isLoaded);
}

}  // namespace

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "platform/engine.h"

namespace {

// Car names in a progress text (it also arrives from the backend) count only
// when the car catalogue knows them: five made-up names earn no car star.
TEST_F(CareerTest, CarsTheCatalogueDoesNotKnowAreDropped) {
  EngineWorld world;
  // The filter needs a car list to ask. The test of the entry forms makes none, and there the
  // invented names "A" and "B" are kept.
  CarsList* list = GameObject::Create("CarsList")->AddComponent<CarsList>();
  for (const char* name : {"MiJCar", "MiJeep", "Truck"}) {
    GameObject* car = GameObject::Create(name);
    car->AddComponent<CarSettings>()->name = name;
    list->AddCar(car);
  }
  // Truck stands after the made-up names, so the filter has to judge each name by itself and not
  // stop at the first unknown one.
  service->LoadData("", "Location_1_1,False,True,50,MiJCar,Fake1,Fake2,Fake3,Fake4,Truck");
  auto& loc = Loc("Location_1_1");
  EXPECT_EQ(loc.cars, (std::vector<std::string>{"MiJCar", "Truck"}));
  // Six names were given but two remain, too few for the car star at index 2.
  EXPECT_EQ(loc.starsArr()[2], 0);
  // The written text must lack them too, or the next load would read them in again.
  EXPECT_EQ(service->GetLocationsProgressAsString().find("Fake"), std::string::npos);
}

}  // namespace
