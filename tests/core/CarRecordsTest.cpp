/*
 * Checks how a car's progress is kept as one line of text in the store, and how a list of such
 * lines from the backend is merged in. A record has nine parts separated by blanks: the car's
 * name, its blueprints, three upgrade levels with the engine first, the flag and colour in use,
 * and the lists of owned flags and colours. A 0 stands for none, commas separate list entries and
 * "&" separates records. The car's name is also its store key, so only names from the catalogue
 * may be accepted.
 */
#include "ProfileFixture.h"

#include "core/CarInfo.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using CarRecordsTest = ProfileTest;

// Price and value both grow in a straight line from the base: 100 with 0.5 gives 100 + 2 * 50 =
// 200 at level 2. Values are rounded to whole numbers with halves going to the even neighbour, so
// 12.5 drops to 12 but 17.5 rises to 18.
TEST_F(CarRecordsTest, PricesAndValuesByLevelRoundHalfToEven) {
  UpgradeData up;
  up.priceBase = 100;
  up.priceKoef = 0.5f;
  EXPECT_EQ(up.GetPriceByLevel(0), 100);
  EXPECT_EQ(up.GetPriceByLevel(1), 150);
  EXPECT_EQ(up.GetPriceByLevel(2), 200);

  CarData car;
  car.engineBase = 10;
  car.speedBase = 10;
  car.nitroBase = 3;
  UpgradeData engine;
  engine.upgradeName = "Engine";
  engine.valKoef = 0.25f;
  EXPECT_EQ(car.GetValByUpgradeAndLevel(&engine, 0), 10);
  EXPECT_EQ(car.GetValByUpgradeAndLevel(&engine, 1), 12);  // 12.5 goes to the even 12
  EXPECT_EQ(car.GetValByUpgradeAndLevel(&engine, 2), 15);
  EXPECT_EQ(car.GetValByUpgradeAndLevel(&engine, 3), 18);  // 17.5 goes to the even 18
  UpgradeData other;
  // The upgrade's name chooses which base value of the car is used. A name that fits none gives 0,
  // whatever the coefficient or level.
  other.upgradeName = "Brakes";
  other.valKoef = 1;
  EXPECT_EQ(car.GetValByUpgradeAndLevel(&other, 4), 0);
  // The car's own getters use the registry's upgrades (valKoef 0.25 here).
  EXPECT_EQ(data->Cars[0]->GetSpeedByLevel(2), 75);
}

TEST_F(CarRecordsTest, MissingRecordIsCreatedWithEightZeroTokens) {
  // With false the call only looks: no record means null, and nothing is written. With true it
  // creates the record and stores it at once.
  EXPECT_EQ(PlayerInfo::GetCarProgress("1975", false), nullptr);
  EXPECT_FALSE(ProgressStore::HasKey("1975"));
  auto info = PlayerInfo::GetCarProgress("1975", true);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ProgressStore::GetString("1975"), "1975 0 0 0 0 0 0 0 0");
  EXPECT_EQ(info->GetInfoAsString(), "1975 0 0 0 0 0 0 0 0");
}

TEST_F(CarRecordsTest, OlderSevenTokenRecordIsUpgradedInTheStore) {
  // The older form ends after the flag and colour in use. Reading it adds the two empty lists and
  // writes the longer form back, even though the call passes false.
  ProgressStore::SetString("1975", "1975 3 1 0 0 0 0");
  auto info = PlayerInfo::GetCarProgress("1975", false);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ProgressStore::GetString("1975"), "1975 3 1 0 0 0 0 0 0");
  EXPECT_EQ(info->crafts, 3);
  EXPECT_EQ(info->engine, 1);
  EXPECT_TRUE(info->flags_inventory.empty());
  EXPECT_TRUE(info->colors_inventory.empty());
}

TEST_F(CarRecordsTest, RecordTextRoundTripsFlagsAndColours) {
  auto info = PlayerInfo::GetCarProgress("Accordion", true);
  // With false the colour is only added to the owned list; with true, as for the flag below, the
  // item is also put into use. Each change is saved at once, so the store can be checked without a
  // separate save.
  info->AddColor(data->GetColor("Red"), false);
  info->AddColor(data->GetColor("Blue"), false);
  info->AddColor(data->GetColor("Red"), false);  // owned already: no repeat
  EXPECT_EQ(ProgressStore::GetString("Accordion"), "Accordion 0 0 0 0 0 0 0 Red,Blue");
  info->AddFlag(data->GetFlag("Flag_B"), true);
  info->SetUpgrade("Engine");
  info->SetUpgrade("Brakes");  // no such upgrade: nothing changes
  const std::string stored = ProgressStore::GetString("Accordion");
  // Flag_B stands twice, first as the flag in use and then in the owned list. The 1 after the
  // blueprints is the engine level raised by SetUpgrade.
  EXPECT_EQ(stored, "Accordion 0 1 0 0 Flag_B 0 Flag_B Red,Blue");
  auto back = CarInfo::FromString(stored);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->GetInfoAsString(), stored);
  // Only the flag in use is cleared; the car still owns it.
  info->DelFlag();
  EXPECT_EQ(ProgressStore::GetString("Accordion"), "Accordion 0 1 0 0 0 0 Flag_B Red,Blue");
}

TEST_F(CarRecordsTest, UnreadableOrUnknownTokensFallBackSafely) {
  // A flag the registry does not know is dropped; a garbage record starts anew.
  ProgressStore::SetString("1975", "1975 4 0 0 0 Flag_Gone 0 Flag_Gone,Flag_A 0");
  auto info = PlayerInfo::GetCarProgress("1975", false);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->flag_curr, nullptr);
  ASSERT_EQ(info->flags_inventory.size(), 1u);
  EXPECT_EQ(info->GetInfoAsString(), "1975 4 0 0 0 0 0 Flag_A 0");

  // Parts beyond the ninth are ignored, and the record is stored again without them.
  ProgressStore::SetString("Pickup", "Pickup 7 1 1 0 0 0 0 0 extra");
  EXPECT_EQ(PlayerInfo::GetCarProgress("Pickup", false)->crafts, 7);
  EXPECT_EQ(ProgressStore::GetString("Pickup"), "Pickup 7 1 1 0 0 0 0 0");

  // A blueprint count that isn't a number spoils the whole record. Because the key exists, the
  // caller gets a fresh record with zeros and not null, even with false.
  ProgressStore::SetString("Offroad", "Offroad lots 0");
  info = PlayerInfo::GetCarProgress("Offroad", false);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->crafts, 0);
  // Only catalogue cars have records: other names never become store keys.
  EXPECT_EQ(PlayerInfo::GetCarProgress("Crates", true), nullptr);
  EXPECT_FALSE(ProgressStore::HasKey("Crates"));
}

TEST_F(CarRecordsTest, OwnedCarsNeedTheirBlueprints) {
  // The car needs 10 blueprints: with 9 it isn't owned, with exactly 10 it is. Having a record is
  // not enough.
  ProgressStore::SetString("1975", "1975 9 0 0 0 0 0 0 0");
  auto owned = PlayerInfo::GetAllAvailableCarData();
  EXPECT_TRUE(owned.empty());
  EXPECT_EQ(PlayerInfo::GetRandomAvailableCarInfo(), nullptr);  // nothing owned: none, no crash
  ProgressStore::SetString("1975", "1975 10 0 0 0 0 0 0 0");
  owned = PlayerInfo::GetAllAvailableCarData();
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0]->displayName, "1975");
  auto random = PlayerInfo::GetRandomAvailableCarInfo();
  ASSERT_NE(random, nullptr);
  EXPECT_EQ(random->carName, "1975");
}

TEST_F(CarRecordsTest, BotRecordHasRandomLevelsBelowMaxAndNoInventories) {
  CarInfo bot("Pickup", 0, 0, 0, 0, "0", "0", "0", "0");
  // The levels, flag and colour are random, so one text would prove little; fifty make a value out
  // of range likely to show.
  for (int i = 0; i < 50; ++i) {
    auto text = bot.GetRandomInfoAsString();
    auto parsed = CarInfo::FromString(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_LT(parsed->engine, 10);
    EXPECT_LT(parsed->speed, 10);
    // The bot uses a flag and a colour although its owned lists are empty, so reading a record
    // must not demand that the item in use is also owned.
    EXPECT_NE(parsed->flag_curr, nullptr);
    EXPECT_NE(parsed->color_curr, nullptr);
    EXPECT_EQ(text.substr(text.size() - 4), " 0 0");
  }
}

TEST_F(CarRecordsTest, RandomBlueprintMarksTheCarThatJustCompletes) {
  // With a single blueprint left in the list, the random draw can only hit this car.
  data->Crafts.resize(1);  // only "1975", reqCraft 10
  ProgressStore::SetString("1975", "1975 9 0 0 0 0 0 0 0");
  data->AddCraftRandom();
  // newCar is set only by the blueprint that reaches the requirement, here the step from 9 to 10.
  // The next draw goes to 11 and clears it again, so a car is announced once.
  EXPECT_EQ(PlayerInfo::newCar, data->Cars[1]);
  EXPECT_EQ(PlayerInfo::GetCarProgress("1975", false)->crafts, 10);
  data->AddCraftRandom();
  EXPECT_EQ(PlayerInfo::newCar, nullptr);
}

// --- the merge of the backend's car list with the stored records ---

struct CarMergeCase {
  const char* name;
  std::vector<std::string> local;  // stored records
  std::string text;                // the backend's car list
  std::vector<std::string> expect; // stored records afterwards, by car
};
// A failing case names itself, not its bytes.
void PrintTo(const CarMergeCase& c, std::ostream* os) { *os << c.name; }

// Takes the profile fixture as a base, so that each merge case runs as a separate test with its
// own set-up.
class CarMergeTest : public ProfileTest, public ::testing::WithParamInterface<CarMergeCase> {};

TEST_P(CarMergeTest, MergesWithoutLoweringWhatTheStoreOwns) {
  const CarMergeCase& c = GetParam();
  // The text before the first blank is the car's name and so the key under which the record is
  // stored.
  for (const auto& r : c.local) ProgressStore::SetString(r.substr(0, r.find(' ')), r);
  PlayerInfo::LoadAndSaveCars(c.text);
  for (const auto& e : c.expect) {
    const std::string key = e.substr(0, e.find(' '));
    // An expected "(none)" after the name means that the key must not exist: the lookup then
    // returns its default, the same word. Cars not listed in a case are not checked.
    EXPECT_EQ(ProgressStore::GetString(key, "(none)"), e.substr(e.find(' ') + 1) == "(none)" ? "(none)" : e)
        << key;
  }
}

// Each car has a different number of blueprints, so a record stored under the wrong car would be
// noticed.
const std::vector<std::string> kFourLocal = {"Buggy 1 0 0 0 0 0 0 0", "1975 2 0 0 0 0 0 0 0",
                                             "Accordion 3 0 0 0 0 0 0 0", "Offroad 4 0 0 0 0 0 0 0"};

// The number of records decides first. A shorter list changes nothing. An equal one is taken only
// if no stored car is ahead: 1975 with 2 against 1 blocks the whole list, even Buggy's 5. A longer
// one is written, but for each car the higher numbers stay and the owned lists are joined: 25
// against 1 keeps 25, and Red with Blue gives "Red,Blue". The flag and colour in use come from the
// text, so Flag_A is taken off but still owned. A level of 99 is cut to 10.
INSTANTIATE_TEST_SUITE_P(
    ByRecordCount, CarMergeTest,
    ::testing::Values(
        CarMergeCase{"FewerRecordsChangeNothing", kFourLocal,
                     "Buggy 9 0 0 0 0 0 0 0&1975 9 0 0 0 0 0 0 0&Accordion 9 0 0 0 0 0 0 0",
                     {"Buggy 1 0 0 0 0 0 0 0", "1975 2 0 0 0 0 0 0 0", "Accordion 3 0 0 0 0 0 0 0"}},
        CarMergeCase{"EqualCountWithALocalCarAheadChangesNothing", kFourLocal,
                     "Buggy 5 0 0 0 0 0 0 0&1975 1 0 0 0 0 0 0 0&Accordion 5 0 0 0 0 0 0 0&Offroad 5 0 0 0 0 0 0 0",
                     {"Buggy 1 0 0 0 0 0 0 0", "1975 2 0 0 0 0 0 0 0", "Offroad 4 0 0 0 0 0 0 0"}},
        CarMergeCase{"EqualCountNoneAheadTakesTheText", kFourLocal,
                     "Buggy 1 2 0 0 Flag_A 0 Flag_A 0&1975 2 0 0 0 0 0 0 0&Accordion 3 0 0 0 0 0 0 0&"
                     "Offroad 4 0 0 0 0 0 0 0",
                     {"Buggy 1 2 0 0 Flag_A 0 Flag_A 0"}},
        CarMergeCase{"MoreRecordsWriteAllOfThem", kFourLocal,
                     "Buggy 5 0 0 0 0 0 0 0&1975 6 0 0 0 0 0 0 0&Accordion 7 0 0 0 0 0 0 0&"
                     "Offroad 8 0 0 0 0 0 0 0&Pickup 9 1 1 1 Flag_C Blue Flag_C Blue",
                     {"Buggy 5 0 0 0 0 0 0 0", "1975 6 0 0 0 0 0 0 0", "Accordion 7 0 0 0 0 0 0 0",
                      "Offroad 8 0 0 0 0 0 0 0", "Pickup 9 1 1 1 Flag_C Blue Flag_C Blue"}},
        // With more records the text wins, but an owned car keeps its blueprints,
        // its levels and the flags and colours it already owns.
        CarMergeCase{"MoreRecordsNeverLowerOrDropOwnedItems",
                     {"1975 25 3 2 1 Flag_A Red Flag_A Red", "Accordion 3 0 0 0 0 0 0 0"},
                     "1975 1 0 0 0 0 Blue 0 Blue&Accordion 4 0 0 0 0 0 0 0&Offroad 4 0 0 0 0 0 0 0",
                     {"1975 25 3 2 1 0 Blue Flag_A Red,Blue", "Accordion 4 0 0 0 0 0 0 0",
                      "Offroad 4 0 0 0 0 0 0 0"}},
        // Hostile or broken texts: names that are store keys, short records and
        // garbage numbers are skipped; what is left is merged.
        CarMergeCase{"HostileRecordsAreSkipped",
                     {"Buggy 1 0 0 0 0 0 0 0"},
                     "Crates 1 0 0 0 0 0 0 0&username 1 0 0 0 0 0 0 0&SaveVersion 1 0 0 0 0 0 0 0&"
                     "1975 x 0 0 0 0 0 0 0&Accordion 3 0 0&Offroad 2 99 0 0 0 0 0 0&Pickup 2 0 0 0 0 0 0 0",
                     {"Crates (none)", "username (none)", "SaveVersion (none)", "1975 (none)",
                      "Accordion (none)", "Offroad 2 10 0 0 0 0 0 0", "Pickup 2 0 0 0 0 0 0 0",
                      "Buggy 1 0 0 0 0 0 0 0"}}),
    [](const ::testing::TestParamInfo<CarMergeCase>& info) { return std::string(info.param.name); });

TEST_F(CarRecordsTest, LocalLoadCreatesTheFirstCarsRecord) {
  // An empty text means there is nothing to merge, but the first car still gets its record, so a
  // new player has one to start with.
  PlayerInfo::LoadAndSaveCars("");
  EXPECT_EQ(ProgressStore::GetString("Buggy"), "Buggy 0 0 0 0 0 0 0 0");
  EXPECT_EQ(PlayerInfo::GetCarsAsString(), "Buggy 0 0 0 0 0 0 0 0");
  ProgressStore::SetString("Accordion", "Accordion 1 0 0 0");  // 5 tokens: unreadable, started anew
  // Cars without a record are left out of the joined text. The unreadable Accordion record is
  // replaced by zeros, so its 1 blueprint is not carried over.
  EXPECT_EQ(PlayerInfo::GetCarsAsString(), "Buggy 0 0 0 0 0 0 0 0&Accordion 0 0 0 0 0 0 0 0");
}

}  // namespace
