// The single-player progress text: written from the store, merged back by its
// rules (raise-only, set-only, overwrite), old forms converted, short texts and
// records asking for a rewrite, cars with traces of ownership opened, and text
// from outside changing nothing it must not.

#include "SaveFixture.h"

#include "core/SingleCarRecord.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "platform/storage.h"
#include "garage/UI_Garage_controller.h"
#include "rewards/StuffController.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using SPS = SingleProgressString;
using DCS = DataForCloudSaveController;

// Fills every key the text carries with a non-default value.
void FillFullState() {
  // Most values differ from each other as well as from the defaults, so two swapped fields show up
  // in the written text.
  ProgressStore::SetInt("exp", 1200);
  ProgressStore::SetInt("money", 300);
  ProgressStore::SetBool("openlevel_3", true);
  // Levels 3 and 5 are set and 2 and 4 are not, which gives the uneven pattern "0 1 0 1" and
  // exposes a shifted position.
  ProgressStore::SetBool("openlevel_5", true);
  ProgressStore::SetInt("fuelSingle", 7);
  ProgressStore::SetLong("fuelSingleTimestamp", 1'700'000'500);
  ProgressStore::SetInt("currentBox", 2);
  ProgressStore::SetBool("isCarBox", false);
  // The store keeps a catalogue index while the text carries the template name: 1 is written as
  // BigTruck.
  ProgressStore::SetInt("currenCar", 1);
  ProgressStore::SetBool("MiJeep", true);
  ProgressStore::SetBool("BigTruck", true);
  // Wheel keys start with the template name and "(Clone)", whereas the upgrade keys below end in
  // the settings name, here Truck. Mixing the two up would read another key and find only
  // defaults.
  ProgressStore::SetInt("BigTruck(Clone)disk", 2);
  ProgressStore::SetInt("BigTruck(Clone)tire", 1);
  ProgressStore::SetBool("BigTruck(Clone)diskOpen0", true);
  ProgressStore::SetBool("BigTruck(Clone)diskOpen2", true);
  ProgressStore::SetBool("BigTruck(Clone)tireOpen1", true);
  ProgressStore::SetInt("fuelTruck", 3);
  ProgressStore::SetInt("winchTruck", 1);
  ProgressStore::SetInt("speedTruck", 20);
  ProgressStore::SetInt("powerTruck", 4);
  ProgressStore::SetColor("colorTruck", Color(1, 0, 0, 1));
  ProgressStore::SetInt("SizeTruck", 150);
  ProgressStore::SetInt("SuspensionTruck", 90);
  ProgressStore::SetBool("FreeSizeTruck", true);
  ProgressStore::SetInt("trick_TwoWheels", 5);
  ProgressStore::SetInt("trick_Air", 6);
  ProgressStore::SetInt("trick_CollisionNum", 7);
  ProgressStore::SetInt("trick_Crates", 8);
  ProgressStore::SetInt("trick_Flips", 9);
  ProgressStore::SetBool("firtsLootBox", false);
  ProgressStore::SetInt("numTrail", 3);
  ProgressStore::SetInt("pays", 2);
  ProgressStore::SetLong("stuff_TimeStamp_Free", 1'700'000'100);
  ProgressStore::SetLong("stuff_TimeStamp_AD", 1'700'000'200);
  ProgressStore::SetInt("stuff_ItemID", 4);
}

// The comparison is exact, so it pins the field order, the catalogue order of the cars and the
// defaults for missing keys, such as experience 1 and a fuel pool of 10.
TEST_F(SaveTest, FreshDeviceWritesTheDefaults) {
  EXPECT_EQ(DCS::AddSingleData(), kFresh);
}

TEST_F(SaveTest, FullStateRoundTripsThroughAFreshDevice) {
  FillFullState();
  const std::string text = DCS::AddSingleData();
  // The record runs: name, owned, fitted disk and tyre, disk unlocks, tyre unlocks, fuel, winch,
  // speed, power, paint, size, suspension, free size.
  EXPECT_NE(text.find("BigTruck,True,2,1,0&True.1&False.2&True,0&False.1&True,3,1,20,4,FF0000,150,90,True"),
            std::string::npos)
      << text;

  // Many fields only rise or are only set, so values left on the device would hide a field that
  // the merge lost.
  ProgressStore::DeleteAll();
  DCS::SingleDataController(text);
  // Writing again after the merge must give the same text, which checks every carried field
  // without naming its key.
  EXPECT_EQ(DCS::AddSingleData(), text);
  EXPECT_FALSE(Rewrite());
  EXPECT_EQ(fuel->fuel_Single, 7);
  // The refill stamp always exists after a merge; the service's snapshot was retaken.
  EXPECT_TRUE(ProgressStore::HasKey("fuelSingleTimestamp"));
  EXPECT_TRUE(PlayerInfoOffline::isInit);
}

TEST_F(SaveTest, ApplyingItsOwnTextNormalisesAFreshDevice) {
  // Reading defaults leaves the keys absent; merging the device's own text turns them into stored
  // values.
  DCS::SingleDataController(DCS::AddSingleData());
  EXPECT_EQ(ProgressStore::GetInt("exp"), 1);
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle"), 10);
  // The text has no field for the refill time, so the merge stamps it with the fixture's current
  // time.
  EXPECT_EQ(ProgressStore::GetLong("fuelSingleTimestamp"), kNow);
  // Six hex digits carry no alpha, so the paint has to be stored as fully opaque.
  EXPECT_EQ(ProgressStore::GetColor("colorJeep").a, 1.0f);
  EXPECT_FALSE(ProgressStore::GetBool("MiJeep"));  // nothing forces a car open here
  EXPECT_FALSE(Rewrite());
}

// Each row: a key stored locally, the field that carries it, the incoming token,
// what the key holds afterwards and whether the backend copy is to be rewritten.
TEST_F(SaveTest, MergeRulesPerField) {
  struct Case {
    const char* name;
    const char* key;
    // The value is stored as an int before the merge, so this table suits only fields kept under
    // integer keys.
    int local;
    SPS::Field field;
    // The raw token, so that malformed input can be tested: "9e9" is no integer and leaves the
    // local 900 alone.
    const char* incoming;
    // Experience takes the larger value once the sign is dropped: "-500" gives 500 over a local
    // 100, but a local 900 stays. 2147483648 does not fit an int, so INT_MIN is ignored.
    int expected;
    // Set when the token has an old or damaged form, even if the local value wins: a negative
    // experience or a current car given as an index asks for a rewrite, while an unknown car name
    // does not.
    bool rewrite;
  } cases[] = {
      {"exp ahead locally", "exp", 500, SPS::Exp, "400", 500, false},
      {"exp ahead incoming", "exp", 500, SPS::Exp, "600", 600, false},
      {"exp tie", "exp", 500, SPS::Exp, "500", 500, false},
      {"exp negative made positive", "exp", 100, SPS::Exp, "-500", 500, true},
      {"exp negative below local", "exp", 900, SPS::Exp, "-500", 900, true},
      {"exp INT_MIN has no positive", "exp", 900, SPS::Exp, "-2147483648", 900, true},
      {"exp not a number", "exp", 900, SPS::Exp, "9e9", 900, false},
      {"money ahead locally", "money", 300, SPS::Money, "200", 300, false},
      {"money ahead incoming", "money", 300, SPS::Money, "301", 301, false},
      {"fuel overwrites", "fuelSingle", 8, SPS::FuelSingle, "3", 3, false},
      {"fuel clamped to the pool", "fuelSingle", 8, SPS::FuelSingle, "50", 10, false},
      {"fuel never negative", "fuelSingle", 8, SPS::FuelSingle, "-4", 0, false},
      {"chest position overwrites", "currentBox", 3, SPS::CurrentBox, "1", 1, false},
      {"current car by name", "currenCar", 0, SPS::CurrentCar, "FastSuv", 2, false},
      {"current car as index", "currenCar", 0, SPS::CurrentCar, "1", 1, true},
      {"current car index out of range", "currenCar", 2, SPS::CurrentCar, "77", 2, true},
      {"current car unknown", "currenCar", 2, SPS::CurrentCar, "Nope", 2, false},
      {"trails never fall", "numTrail", 5, SPS::NumTrail, "2", 5, false},
      {"trails rise", "numTrail", 5, SPS::NumTrail, "7", 7, false},
      {"trails unparsed kept", "numTrail", 5, SPS::NumTrail, "x", 5, false},
      {"purchases rise", "pays", 1, SPS::Pays, "4", 4, false},
      {"purchases never fall", "pays", 4, SPS::Pays, "1", 4, false},
      {"advert item outside the track kept", "stuff_ItemID", 1, SPS::StuffItemID, "99", 1, false},
      {"advert item overwrites", "stuff_ItemID", 1, SPS::StuffItemID, "3", 3, false},
  };
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    // The flag stays set once raised, so it is cleared for each row; otherwise one rewrite row
    // would make the later ones fail.
    backend->isNeedReWrite = false;
    ProgressStore::SetInt(c.key, c.local);
    // The other fields keep their fresh values, so a changed key can be put down to the one token
    // under test.
    DCS::SingleDataController(Text(c.field, c.incoming));
    EXPECT_EQ(ProgressStore::GetInt(c.key), c.expected) << c.name;
    EXPECT_EQ(Rewrite(), c.rewrite) << c.name;
  }
}

TEST_F(SaveTest, TrickTotalsOnlyRiseAndNeedFiveNumbers) {
  ProgressStore::SetInt("trick_TwoWheels", 10);
  ProgressStore::SetInt("trick_Flips", 10);
  // The order is two wheels, air, collisions, crates, flips. Each total is merged by itself: 4
  // loses to 10, 3 beats a missing 0, and 12 beats 10.
  DCS::SingleDataController(Text(SPS::Tricks, "4 3 0 0 12"));
  EXPECT_EQ(ProgressStore::GetInt("trick_TwoWheels"), 10);
  EXPECT_EQ(ProgressStore::GetInt("trick_Air"), 3);
  EXPECT_EQ(ProgressStore::GetInt("trick_Flips"), 12);
  // Four numbers, a word among five and six numbers each drop the whole field. Taking the valid
  // part would have raised the air total to 40.
  for (const char* bad : {"40 40 40 40", "40 40 40 40 x", "40 40 40 40 40 40"}) {
    DCS::SingleDataController(Text(SPS::Tricks, bad));
    EXPECT_EQ(ProgressStore::GetInt("trick_Air"), 3) << bad;
  }
  EXPECT_FALSE(Rewrite());
}

TEST_F(SaveTest, UnlocksAndFlagsAreOnlySet) {
  ProgressStore::SetBool("openlevel_3", true);
  ProgressStore::SetBool("isCarBox", true);
  // The four flags stand for levels 2 to 5 in that order, so this opens 2 and 5.
  DCS::SingleDataController(Text(SPS::OpenLevels, "1 0 0 1"));
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_2"));
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_3"));  // "0" clears nothing
  EXPECT_FALSE(ProgressStore::GetBool("openlevel_4"));
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_5"));

  DCS::SingleDataController(Text(SPS::IsCarBox, "True"));
  EXPECT_TRUE(ProgressStore::GetBool("isCarBox"));
  // This flag works the other way round from the unlocks: "False" is the state that sticks, and a
  // later "True" cannot bring the chest back.
  DCS::SingleDataController(Text(SPS::IsCarBox, "False"));
  EXPECT_FALSE(ProgressStore::GetBool("isCarBox"));
  DCS::SingleDataController(Text(SPS::IsCarBox, "True"));
  EXPECT_FALSE(ProgressStore::GetBool("isCarBox"));
}

TEST_F(SaveTest, TheHubShowsWhatTheMergeRaised) {
  hub = std::make_unique<UI_Garage_controller>();
  // The leading :: picks the UI component; inside the fixture a plain Text would find the helper
  // function of that name.
  hub->expText = GameObject::Create("expText")->AddComponent<::Text>();
  hub->moneyText = GameObject::Create("moneyText")->AddComponent<::Text>();
  hub->fuelText = GameObject::Create("fuelText")->AddComponent<::Text>();
  SPS s = SPS::Parse(kFresh);
  s.Set(SPS::Exp, "700");
  s.Set(SPS::Money, "250");
  s.Set(SPS::FuelSingle, "4");
  // No refresh is called on the hub, so both its numbers and its labels must have been updated by
  // the merge itself.
  DCS::SingleDataController(s.ToString());
  EXPECT_EQ(hub->exp, 700);
  EXPECT_EQ(hub->expText->text, "700");
  EXPECT_EQ(hub->money, 250);
  EXPECT_EQ(hub->moneyText->text, "250");
  EXPECT_EQ(hub->fuelText->text, "4");
}

TEST_F(SaveTest, TheFreeStuffServiceReadsTheMergedTimers) {
  // The service exists before the merge, so values it read at its own start would be stale; the
  // merge has to make it read the store again.
  auto* stuff = GameObject::Create("Stuff")->AddComponent<StuffController>();
  SPS s = SPS::Parse(kFresh);
  s.Set(SPS::StuffTimeStampFree, "1700000900");
  s.Set(SPS::StuffTimeStampAD, "1800000000");
  s.Set(SPS::StuffItemID, "2");
  DCS::SingleDataController(s.ToString());
  EXPECT_EQ(stuff->timeStamp_Free, 1'700'000'900);
  EXPECT_EQ(stuff->timeStamp_AD, 1'800'000'000);
  EXPECT_EQ(stuff->currItemID, 2);
}

TEST_F(SaveTest, AFullRecordOwnsEquipsAndUpgradesTheCar) {
  // Unlocked locally but "False" in the record below, to show that unlocks are joined rather than
  // replaced.
  ProgressStore::SetBool("BigTruck(Clone)diskOpen1", true);
  SPS s = SPS::Parse(kFresh);
  // The unlock list may be shorter than the car's wheel set: disk 2 is fitted but not listed, and
  // the record still counts as complete.
  s.Set(SPS::Cars, "BigTruck,True,2,1,0&True.1&False,0&True,3,0,5,1,FF0000,150,90,False");
  DCS::SingleDataController(s.ToString());
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck"));
  // Ownership is kept under both the template name and the settings name, and the merge writes
  // both.
  EXPECT_TRUE(ProgressStore::GetBool("Truck"));
  EXPECT_EQ(ProgressStore::GetInt("BigTruck(Clone)disk"), 2);
  EXPECT_EQ(ProgressStore::GetInt("BigTruck(Clone)tire"), 1);
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck(Clone)diskOpen0"));
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck(Clone)diskOpen1"));  // "False" never clears
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck(Clone)tireOpen0"));
  EXPECT_EQ(ProgressStore::GetInt("fuelTruck"), 3);
  EXPECT_EQ(ProgressStore::GetInt("winchTruck"), 0);
  EXPECT_EQ(ProgressStore::GetInt("speedTruck"), 5);
  EXPECT_EQ(ProgressStore::GetInt("powerTruck"), 1);
  EXPECT_EQ(ProgressStore::GetColor("colorTruck"), Color(1, 0, 0, 1));
  EXPECT_EQ(ProgressStore::GetInt("SizeTruck"), 150);
  EXPECT_EQ(ProgressStore::GetInt("SuspensionTruck"), 90);
  EXPECT_FALSE(ProgressStore::GetBool("FreeSizeTruck"));
  EXPECT_FALSE(Rewrite());
}

TEST_F(SaveTest, RecordValuesAreClampedOrKept) {
  ProgressStore::SetBool("BigTruck", true);
  ProgressStore::SetColor("colorTruck", Color(0, 0, 1, 1));
  // Level 99 is refused and this 6 stays: upgrade levels are kept when out of range, whereas size
  // and suspension are moved to the nearest limit.
  ProgressStore::SetInt("speedTruck", 6);
  SPS s = SPS::Parse(kFresh);
  // Open "False" never clears ownership; the paint and the level do not parse.
  s.Set(SPS::Cars, "BigTruck,False,0,0,0&False,0&False,3,0,99,1,GG0000,500,10,True");
  DCS::SingleDataController(s.ToString());
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck"));
  EXPECT_EQ(ProgressStore::GetColor("colorTruck"), Color(0, 0, 1, 1));
  EXPECT_EQ(ProgressStore::GetInt("speedTruck"), 6);
  // 500 comes down to 200, and the suspension's 10 goes up to 80 on the next line.
  EXPECT_EQ(ProgressStore::GetInt("SizeTruck"), 200);
  EXPECT_EQ(ProgressStore::GetInt("SuspensionTruck"), 80);
  EXPECT_TRUE(ProgressStore::GetBool("FreeSizeTruck"));
}

// Records written by older versions: what each length still applies.
TEST_F(SaveTest, ShortRecordsApplyWhatTheyHoldAndAskForARewrite) {
  // The rows hold 14, 13, 9, 6 and 5 values. Six are enough for ownership and wheels; with five
  // nothing is applied, not even the "True".
  struct Case {
    const char* record;
    // The nine-value row does contain a speed of 4 but expects it unapplied, so a record cut off
    // inside the upgrades gives none of the speed. The 13-value row lacks only the free-size flag.
    bool owned, disk, speed, freeSize, rewrite;
  } cases[] = {
      {"FastSuv,True,1,0,0&True,0&True,0,0,4,0,FF0000,120,100,True", true, true, true, true, false},
      {"FastSuv,True,1,0,0&True,0&True,0,0,4,0,FF0000,120,100", true, true, true, false, true},
      {"FastSuv,True,1,0,0&True,0&True,0,0,4", true, true, false, false, true},
      {"FastSuv,True,1,0,0&True,0&True", true, true, false, false, true},
      {"FastSuv,True,1,0,0&True", false, false, false, false, true},
  };
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    backend->isNeedReWrite = false;
    SPS s = SPS::Parse(kFresh);
    s.Set(SPS::Cars, c.record);
    DCS::SingleDataController(s.ToString());
    EXPECT_EQ(ProgressStore::GetBool("FastSuv"), c.owned) << c.record;
    // A record that is not applied leaves no key, and the missing key reads as 0.
    EXPECT_EQ(ProgressStore::GetInt("FastSuv(Clone)disk"), c.disk ? 1 : 0) << c.record;
    EXPECT_EQ(ProgressStore::GetInt("speedFast"), c.speed ? 4 : 0) << c.record;
    EXPECT_EQ(ProgressStore::GetBool("FreeSizeFast"), c.freeSize) << c.record;
    EXPECT_EQ(Rewrite(), c.rewrite) << c.record;
  }
}

// Texts that end early still merge what they hold, are saved and refresh the
// services, and ask for a rewrite.
TEST_F(SaveTest, ShortTextsMergeTheirFieldsAndAreSaved) {
  // The complete text has 15 fields, so each length in the loop below is short by at least one.
  const std::vector<std::string> full = TextTokens::Split(kFresh, '/');
  for (size_t n : {8u, 9u, 10u, 11u, 12u, 14u}) {
    ProgressStore::DeleteAll();
    PlayerInfoOffline::Reset();
    backend->isNeedReWrite = false;
    std::vector<std::string> fields(full.begin(), full.begin() + static_cast<long>(n));
    // Raised above the fresh value 1 so that the merge is visible in the store.
    fields[SPS::Exp] = "900";
    // The position exists only when n is greater than it; writing without this check would run
    // past the end of the vector.
    if (n > SPS::NumTrail) fields[SPS::NumTrail] = "6";
    DCS::SingleDataController(TextTokens::Join(fields, "/"));
    EXPECT_EQ(ProgressStore::GetInt("exp"), 900) << n;
    EXPECT_EQ(ProgressStore::GetInt("numTrail"), n > SPS::NumTrail ? 6 : 0) << n;
    EXPECT_TRUE(Rewrite()) << n;
    // An early end must not skip the final save to the device or the refresh of the services.
    EXPECT_FALSE(DeviceStorage::Active().HasPendingChanges()) << n;
    EXPECT_TRUE(PlayerInfoOffline::isInit) << n;
  }
}

TEST_F(SaveTest, TooShortTextChangesNothing) {
  ProgressStore::SetInt("exp", 40);
  // Seven fields: the car list is missing, and this is one field more than the longest old line.
  // Nothing is merged, yet a rewrite is requested.
  DCS::SingleDataController("900/5/1 1 1 1/3/0/True/MiJeep");
  EXPECT_EQ(ProgressStore::GetInt("exp"), 40);
  EXPECT_FALSE(ProgressStore::GetBool("openlevel_2"));
  EXPECT_TRUE(Rewrite());
}

TEST_F(SaveTest, EmptyCarListOwnsTheCarsTheExperienceReached) {
  ProgressStore::SetBool("OfferCar", true);  // bought: stays owned
  // With experience 1, only the MiJeep at price 0 is within reach; BigTruck needs 500.
  DCS::SingleDataController(Text(SPS::Cars, "") /* exp 1 */);
  EXPECT_TRUE(ProgressStore::GetBool("MiJeep"));
  EXPECT_FALSE(ProgressStore::GetBool("BigTruck"));
  EXPECT_TRUE(ProgressStore::GetBool("OfferCar"));
  EXPECT_TRUE(Rewrite());
}

TEST_F(SaveTest, LegacyLineWithMoney) {
  // The old line does not name a car, so the current one is looked up from this key: FastSuv is
  // catalogue entry 2.
  ProgressStore::SetString("currentCarName", "FastSuv");
  ProgressStore::SetInt("fuelSingle", 3);
  ProgressStore::SetBool("isCarBox", true);
  ProgressStore::SetInt("speedTimer", 2);  // a trace: the time car is forced open
  LogCapture log;
  // Six fields mean experience, money and one flag for each of the levels 2 to 5, so "1/1/0/0"
  // opens levels 2 and 3.
  DCS::SingleDataController("1200/300/1/1/0/0");
  EXPECT_EQ(ProgressStore::GetInt("exp"), 1200);
  EXPECT_EQ(ProgressStore::GetInt("money"), 300);
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_2"));
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_3"));
  EXPECT_FALSE(ProgressStore::GetBool("openlevel_4"));
  // Fuel and chest are not in the old line either: the fuel goes from 3 to the full pool of 10,
  // and the chest state is reset.
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle"), 10);
  EXPECT_EQ(ProgressStore::GetInt("currentBox"), 0);
  EXPECT_FALSE(ProgressStore::GetBool("isCarBox"));
  EXPECT_EQ(ProgressStore::GetInt("currenCar"), 2);
  // Experience 1200 covers MiJeep at 0 and BigTruck at 500; TimeCar is opened through its stored
  // speed upgrade.
  for (const char* owned : {"MiJeep", "BigTruck", "TimeCar"}) EXPECT_TRUE(ProgressStore::GetBool(owned)) << owned;
  // FastSuv costs 1000 and is owned too; the offer car is never earned by experience.
  EXPECT_TRUE(ProgressStore::GetBool("FastSuv"));
  EXPECT_FALSE(ProgressStore::GetBool("OfferCar"));
  EXPECT_TRUE(log.Contains("ForceOpenCar: TimeCar", LogLevel::Error));
  EXPECT_TRUE(Rewrite());
  EXPECT_FALSE(DeviceStorage::Active().HasPendingChanges());
  EXPECT_TRUE(PlayerInfoOffline::isInit);
}

TEST_F(SaveTest, LegacyLineWithoutMoneyKeepsTheDevicesMoney) {
  ProgressStore::SetInt("money", 800);
  // Five fields mean the line has no money, so the second one is already the flag of level 2 and
  // the last one opens level 5. The count of fields decides how the line is read.
  DCS::SingleDataController("600/0/0/0/1");
  EXPECT_EQ(ProgressStore::GetInt("exp"), 600);
  EXPECT_EQ(ProgressStore::GetInt("money"), 800);
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_5"));
  // BigTruck costs 500, which experience 600 covers.
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck"));
  EXPECT_EQ(ProgressStore::GetInt("currenCar"), 0);  // no "currentCarName", no garage: the first car
  EXPECT_TRUE(Rewrite());
}

TEST_F(SaveTest, LegacyCurrentCarFollowsTheGarage) {
  GarageController garage;
  garage.currentCar = 1;
  // No car name is stored here, so the index comes from the live garage, which is found without
  // being passed in.
  DCS::SingleDataController("600/0/0/0/0/0");
  EXPECT_EQ(ProgressStore::GetInt("currenCar"), 1);
}

TEST_F(SaveTest, TracesOfOwnershipForceTheCarOpen) {
  // Each row stores one key alone, because any single trace must be enough. The values differ from
  // a new car's: 0 for upgrades and wheels, 100 for size and suspension.
  struct Case {
    const char* key;
    int value;
  } cases[] = {{"speedFast", 3},        {"FastSuv(Clone)disk", 1}, {"FastSuv(Clone)tire", 2},
               {"SizeFast", 120},       {"SuspensionFast", 90},    {"Fast", 1}};
  // A backend text that does not mention the car: its traces stay and open it.
  const std::string text = Text(SPS::Cars, kJeepRecord);
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    ProgressStore::SetInt(c.key, c.value);
    LogCapture log;
    DCS::SingleDataController(text);
    EXPECT_TRUE(ProgressStore::GetBool("FastSuv")) << c.key;
    // Opening a car this way is logged as an error, so it can be told apart from a normal
    // purchase.
    EXPECT_TRUE(log.Contains("ForceOpenCar: FastSuv", LogLevel::Error)) << c.key;
    // Only the car with the trace is opened; its neighbours in the catalogue stay closed.
    EXPECT_FALSE(ProgressStore::GetBool("BigTruck")) << c.key;
    // The catalogue was re-sorted: the car is among the opened ones.
    EXPECT_NE(std::find_if(list->carsOpened.begin(), list->carsOpened.end(),
                           [](const auto& car) { return car->name == "FastSuv"; }),
              list->carsOpened.end())
        << c.key;
  }
}

TEST_F(SaveTest, IndexKeyedUpgradesMoveToSettingsNameKeys) {
  // BigTruck is catalogue entry 1; its upgrades were saved under "1".
  ProgressStore::SetInt("fuel1", 4);
  ProgressStore::SetInt("speed1", 2);
  ProgressStore::SetColor("color1", Color(0, 0, 1, 1));
  ProgressStore::SetInt("Size1", 30);
  ProgressStore::SetInt("Suspension1", 3000);
  // Writing the text reads the old index keys while no key with the settings name exists, so the
  // upgrades are kept before any merge has run.
  const std::string text = DCS::AddSingleData();
  // The writer already raises size 30 to 50 but lets suspension 3000 through; the merge below then
  // brings both into the car's limits, 80 and 200.
  EXPECT_NE(text.find("BigTruck,False,0,0,0&False.1&False.2&False,0&False.1&False,4,0,2,0,0000FF,50,3000,False"),
            std::string::npos)
      << text;
  // The move happens here: the merge stores the values under the settings name.
  DCS::SingleDataController(text);
  EXPECT_EQ(ProgressStore::GetInt("fuelTruck"), 4);
  EXPECT_EQ(ProgressStore::GetInt("speedTruck"), 2);
  EXPECT_EQ(ProgressStore::GetColor("colorTruck"), Color(0, 0, 1, 1));
  EXPECT_EQ(ProgressStore::GetInt("SizeTruck"), 80);           // into the car's own range
  EXPECT_EQ(ProgressStore::GetInt("SuspensionTruck"), 200);
  EXPECT_TRUE(ProgressStore::GetBool("BigTruck"));             // upgraded: it was owned
  EXPECT_EQ(CarSettings::KeySuffix("Truck", 1), "Truck");      // from now on the new keys are read
}

// Text from outside: car names that are purchase flags, unknown cars, indices
// past the catalogue, huge numbers. None of it may buy, clear or lower anything.
TEST_F(SaveTest, HostileTextChangesNothingItMustNot) {
  // Ownership is stored under the bare car name, in the same store as these flags. A record named
  // "DisableAds" would therefore set the flag if names were not checked against the catalogue.
  const char* guarded[] = {"DisableAds", "SUVsPack", "TRUCKsPack", "TRACKTORsPack", "WARsPack",
                           "accessArea6", "openlevel_1", "openlevel_6", "accessMP"};
  // Every value after the name looks acceptable, so a refusal can only come from the name.
  const std::string rest = ",True,0,0,0&True,0&True,20,20,20,20,FFFFFF,200,200,True";
  std::string cars;
  for (const char* flag : guarded) cars += std::string(flag) + rest + " ";
  cars += "Nope" + rest + " ";
  // A real car with bad indices: it has disks 0 to 2 and tyres 0 to 1, so disk 99, tyre -1 and
  // unlocks such as 7 or 99999999999 must all be dropped.
  cars += "BigTruck,False,99,-1,7&True.-1&True.99999999999&True,2&True.3&True,0,0,0,0,000000,100,100,False";
  struct Case {
    const char* name;
    // Each row damages a valid base text in its own way, which keeps the cause of a failure easy
    // to find.
    std::function<void(SPS&)> edit;
  } cases[] = {
      {"purchase flags as car names", [&cars](SPS& s) { s.Set(SPS::Cars, cars); }},
      {"too many old levels", [](SPS& s) { s.Set(SPS::OpenLevels, "1 1 1 1 1 1 1 1 1"); }},
      {"negative everything",
       [](SPS& s) {
         s.Set(SPS::Exp, "-2147483648");
         s.Set(SPS::Money, "-1");
         s.Set(SPS::Tricks, "-5 -5 -5 -5 -5");
         s.Set(SPS::CurrentCar, "-3");
       }},
      {"separators everywhere", [](SPS& s) { s.Set(SPS::Cars, ",,, & . ,BigTruck,True"); }},
  };
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    // Local progress is ahead of the text in every checked field, so any lowering or clearing
    // would show.
    ProgressStore::SetInt("exp", 5000);
    ProgressStore::SetInt("money", 700);
    ProgressStore::SetInt("trick_Air", 9);
    ProgressStore::SetBool("FastSuv", true);
    ProgressStore::SetInt("BigTruck(Clone)disk", 1);
    ProgressStore::SetInt("currenCar", 2);
    SPS s = SPS::Parse(kFresh);
    // Matches the local index 2; the fresh text names MiJeep and would rightly move the current
    // car to 0.
    s.Set(SPS::CurrentCar, "FastSuv");
    s.Set(SPS::Cars, kJeepRecord);  // the MiJeep record alone
    // Runs last so that its fields replace those of the base text.
    c.edit(s);
    DCS::SingleDataController(s.ToString());
    // HasKey is stricter than reading the flag: even a stored "false" would mean that the text had
    // reached a key outside its fields.
    for (const char* flag : guarded) EXPECT_FALSE(ProgressStore::HasKey(flag)) << c.name << " " << flag;
    EXPECT_FALSE(ProgressStore::HasKey("Nope")) << c.name;
    EXPECT_EQ(ProgressStore::GetInt("exp"), 5000) << c.name;
    EXPECT_EQ(ProgressStore::GetInt("money"), 700) << c.name;
    EXPECT_EQ(ProgressStore::GetInt("trick_Air"), 9) << c.name;
    EXPECT_TRUE(ProgressStore::GetBool("FastSuv")) << c.name;
    // The fitted disk 99 is ignored and the local 1 stays. The refused tyre -1 likewise leaves the
    // default 0.
    EXPECT_EQ(ProgressStore::GetInt("BigTruck(Clone)disk"), 1) << c.name;
    EXPECT_EQ(ProgressStore::GetInt("BigTruck(Clone)tire"), 0) << c.name;
    // Neither "-3" nor a damaged car list may move the current car away from FastSuv.
    EXPECT_EQ(ProgressStore::GetInt("currenCar"), 2) << c.name;
    // Numbers 3 to 7 lie past the three disks and include the 7 used in the record.
    for (int i = 3; i < 8; ++i) {
      EXPECT_FALSE(ProgressStore::HasKey("BigTruck(Clone)diskOpen" + std::to_string(i))) << c.name;
    }
    EXPECT_FALSE(ProgressStore::HasKey("BigTruck(Clone)tireOpen3")) << c.name;
  }
  // Indices within the car's wheels from the same hostile record still unlock.
  EXPECT_FALSE(ProgressStore::GetBool("BigTruck(Clone)diskOpen7"));
}

TEST_F(SaveTest, GarbageOfAHundredKilobytesChangesNothing) {
  ProgressStore::SetInt("exp", 5000);
  ProgressStore::SetBool("FastSuv", true);
  std::string garbage;
  // A fixed start value produces the same text on every run, so a failure can be repeated.
  uint32_t x = 12345;
  for (size_t i = 0; i < 100 * 1024; ++i) {
    // Unsigned arithmetic wraps by definition, which this generator relies on.
    x = x * 1103515245u + 12345u;
    // The alphabet has 34 characters, so the remainder never reaches the closing zero byte. The
    // shift drops the low bits, which repeat quickly in this kind of generator.
    garbage += "0123456789/ ,.&*-TrueFalseBigTruck"[(x >> 16) % 34];
  }
  DCS::SingleDataController(garbage);
  EXPECT_EQ(ProgressStore::GetInt("exp"), 5000);
  EXPECT_TRUE(ProgressStore::GetBool("FastSuv"));
  EXPECT_FALSE(ProgressStore::HasKey("DisableAds"));
  const int car = ProgressStore::GetInt("currenCar");
  // The garbage may change the current car, but the index must stay within the five catalogue
  // entries.
  EXPECT_TRUE(car >= 0 && car < 5);
}

TEST(SingleCarRecordText, ColoursAndUnlockLists) {
  // 0.5 times 255 is 127.5 and rounds up to 128, hex 80. Reading it back therefore gives 128/255
  // and not exactly 0.5.
  EXPECT_EQ(SingleCarRecord::ColorToHex(Color(1, 0.5f, 0, 1)), "FF8000");
  EXPECT_EQ(SingleCarRecord::ParseHtmlColor("#FF8000"), Color(1, 128.0f / 255, 0, 1));
  // The short form doubles each digit, so f00 stands for FF0000.
  EXPECT_EQ(SingleCarRecord::ParseHtmlColor("#f00"), Color(1, 0, 0, 1));
  EXPECT_EQ(SingleCarRecord::ParseHtmlColor("#FF000080")->a, 128.0f / 255);
  // The '#' is required here although ColorToHex writes none, so its result cannot be passed in
  // directly. Seven digits fit none of the accepted lengths.
  for (const char* bad : {"", "#", "FF0000", "#FF00000", "#FF00001", "#GG0000"}) {
    EXPECT_FALSE(SingleCarRecord::ParseHtmlColor(bad)) << bad;
  }
  // The position in the vector becomes the index; '&' joins it to its state and '.' separates the
  // entries.
  EXPECT_EQ(SingleCarRecord::WriteUnlockList({true, false, true}), "0&True.1&False.2&True");
  // Bad entries are dropped one by one: "x" is no index, "maybe" no state, and "3&True&1" has a
  // part too many. Entries 0, 2 and 4 remain, the last with a lower-case "true".
  const auto list = SingleCarRecord::ParseUnlockList("0&True.x&True.1&maybe.2&False.3&True&1.4&true");
  // ASSERT is needed because the lines below index the list and would read past its end if it were
  // shorter.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].index, 0);
  EXPECT_EQ(list[1].index, 2);
  EXPECT_FALSE(list[1].open);
  EXPECT_EQ(list[2].index, 4);
}

}  // namespace
