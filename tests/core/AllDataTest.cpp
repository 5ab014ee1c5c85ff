/*
 * Checks the registry of game records: loading a catalogue from files, finding records by name,
 * index or chance, and answering questions about medals and crates. Most tests read the small
 * registry `data` that the profile fixture provides, while the loading tests fill registries of
 * their own from the shipped files or from deliberately broken ones. Lookups return shared
 * records, so a test that changes a record or a list changes what later calls in that test see.
 * The trick totals come from a source set on the class, not on one registry.
 */
#include "ProfileFixture.h"

#include "core/CatalogueReader.h"
#include "platform/log.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using AllDataTest = ProfileTest;

// Guards the shipped files themselves, so an edit to the catalogue can fail this test without any
// change in code.
TEST_F(AllDataTest, ShippedCatalogueLoadsCleanWithStorableNames) {
  LogCapture log;
  AllData shipped;
  ASSERT_TRUE(shipped.LoadCatalogue(AllData::DefaultCatalogueDirectory()));
  EXPECT_FALSE(log.Contains("AllData:", LogLevel::Error));
  for (const char* car : {"1975", "Accordion", "Offroad", "Pickup", "PickupTruck"}) {
    EXPECT_NE(shipped.GetCar(car), nullptr) << car;
  }
  ASSERT_NE(shipped.upgradeEngine, nullptr);
  ASSERT_NE(shipped.upgradeSpeed, nullptr);
  ASSERT_NE(shipped.upgradeNitro, nullptr);
  EXPECT_GE(shipped.Crates.size(), 3u);
  // The order of the crates counts: the first one has to be the small one.
  EXPECT_EQ(shipped.Crates[0]->size, CrateData::Size::Small);
  for (const auto& crate : shipped.Crates) {
    // Each shipped crate needs a gold entry and at least three rewards in all.
    EXPECT_NE(crate->GetItemCurrency(Currency::Gold), nullptr) << crate->crateName;
    EXPECT_GT(crate->rewardList.size(), 2u) << crate->crateName;
  }
  EXPECT_FALSE(shipped.Flags.empty());
  EXPECT_FALSE(shipped.Colors.empty());
  EXPECT_FALSE(shipped.Drivers.empty());
  EXPECT_FALSE(shipped.Animations.empty());
  EXPECT_FALSE(shipped.Avatars.empty());
  EXPECT_FALSE(shipped.Emojis.empty());
  EXPECT_FALSE(shipped.Medals.empty());
  // These names are written into stored texts, where blanks, commas and "&" separate the parts. A
  // name containing one of them would be split when the text is read back.
  auto storable = [](const std::string& n) { return CatalogueReader::IsStorableName(n); };
  for (const auto& r : shipped.Cars) EXPECT_TRUE(storable(r->displayName)) << r->displayName;
  for (const auto& r : shipped.Flags) EXPECT_TRUE(storable(r->displayName)) << r->displayName;
  for (const auto& r : shipped.Colors) EXPECT_TRUE(storable(r->displayName)) << r->displayName;
  for (const auto& r : shipped.Avatars) EXPECT_TRUE(storable(r->displayName)) << r->displayName;
  // A blueprint finds its car by name, so a name without a car would leave the blueprint useless.
  for (const auto& c : shipped.Crafts) EXPECT_NE(shipped.GetCar(c->craftName), nullptr) << c->craftName;
}

TEST_F(AllDataTest, BadRecordsAreLoggedAndLeftOut) {
  LogCapture log;
  AllData bad;
  // A bad record makes the load return false, but the good records around it are still kept. False
  // therefore means that something was left out, not that the registry is empty.
  EXPECT_FALSE(bad.LoadCatalogue(std::string(DUSTLINE_TEST_FIXTURES) + "/core/bad_catalogue"));
  ASSERT_EQ(bad.Cars.size(), 1u);  // blank in the name, repeated name, negative, typo, wrong type
  EXPECT_EQ(bad.Cars[0]->displayName, "Good");
  EXPECT_EQ(bad.Crafts.size(), 1u);  // a blueprint of a car that does not exist
  ASSERT_EQ(bad.Flags.size(), 1u);   // "/", "," and "&" cannot stand in stored texts
  EXPECT_EQ(bad.Colors.size(), 1u);
  ASSERT_EQ(bad.Crates.size(), 1u);  // size 7 is no crate size
  EXPECT_EQ(bad.Crates[0]->rewardList.size(), 2u);  // unknown flag, reversed bounds left out
  ASSERT_EQ(bad.Medals.size(), 1u);  // a zero target would be reached by every run
  EXPECT_EQ(bad.Medals[0]->displayName, "Fine medal");
  EXPECT_TRUE(bad.Emojis.empty());
  // An upgrade that could not be loaded leaves its pointer null.
  EXPECT_EQ(bad.upgradeSpeed, nullptr);
  // The message names the file and the record's place in it, so whoever edits the catalogue can
  // find the mistake.
  EXPECT_TRUE(log.Contains("cars_mp.json record 1", LogLevel::Error));
  EXPECT_TRUE(log.Contains("unknown field \"reqCrafts\"", LogLevel::Error));
  EXPECT_TRUE(log.Contains("emojis.json is not a JSON object", LogLevel::Error));
  EXPECT_TRUE(log.Contains("valMax must be above 0", LogLevel::Error));
}

TEST_F(AllDataTest, LookupsByNameIndexAndAtRandom) {
  EXPECT_EQ(data->GetCar("Accordion"), data->Cars[2]);
  EXPECT_EQ(data->GetCarID("Accordion"), 2);
  // An unknown name gives 0, which is also the index of the first car. To learn whether a car
  // exists, use GetCar, which returns null and logs an error.
  EXPECT_EQ(data->GetCarID("Nothing"), 0);
  LogCapture log;
  EXPECT_EQ(data->GetCar("Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("Нет такой машины: Nothing", LogLevel::Error));
  // An index past the end and a negative one both give null.
  EXPECT_EQ(data->GetCar(99), nullptr);
  EXPECT_EQ(data->GetCar(-1), nullptr);
  EXPECT_EQ(data->GetFlag("Flag_B"), data->Flags[1]);
  EXPECT_EQ(data->GetCrate("Crate_M"), data->Crates[1]);
  EXPECT_EQ(data->GetUpgrade("Nitro"), data->upgradeNitro);
  EXPECT_EQ(data->GetCraft("1975"), data->Crafts[0]);
  EXPECT_EQ(data->GetEmoji("nope"), nullptr);

  std::map<std::string, int> seen;
  // With 300 draws a small list is practically certain to be covered, so a missing avatar points
  // to a range that leaves out an end of the list.
  for (int i = 0; i < 300; ++i) seen[data->GetAvatarRandom()->displayName]++;
  EXPECT_EQ(seen.size(), data->Avatars.size());  // every avatar can be drawn
  // A registry with no records has nothing to draw, and the random getters answer null.
  AllData empty;
  EXPECT_EQ(empty.GetFlagRandom(), nullptr);
  EXPECT_EQ(empty.GetCarRandom(), nullptr);
}

// Two runs are compared with each other, not with fixed names, so a change in the catalogue
// doesn't break the test. A getter that drew from a source other than the seeded one would make
// the runs differ.
TEST_F(AllDataTest, SeededRandomPicksRepeat) {
  auto draw = [&] {
    std::vector<std::string> picks;
    for (int i = 0; i < 20; ++i) {
      picks.push_back(data->GetCarRandom()->displayName + data->GetFlagRandom()->displayName +
                      data->GetEmojiRandom()->displayName);
    }
    return picks;
  };
  Random::InitState(42);
  const auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
}

// Uses no profile fixture, because it needs a world where no registry has woken yet: the first to
// wake becomes the instance.
TEST(AllDataSingletonTest, FirstRegistryServesAndALaterCopyRemovesItself) {
  EngineWorld world;
  GameObject* first = GameObject::Create("AllData");
  AllData* registry = first->AddComponent<AllData>();
  ASSERT_EQ(AllData::Instance.Get(), registry);
  EXPECT_FALSE(registry->Cars.empty());  // the shipped catalogue, loaded on waking
  ASSERT_NE(registry->upgradeEngine, nullptr);

  GameObject* second = GameObject::Create("AllData copy");
  second->AddComponent<AllData>();
  // The copy's object is gone after the next frame, so the plain pointer can't be used to ask
  // about it. The Ref turns false once the object is destroyed.
  Ref<GameObject> secondRef = second;
  Engine::StepFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AllData::Instance.Get(), registry);
}

TEST_F(AllDataTest, MedalQuestionsReadTheRunsTrickTotals) {
  // Adds a medal straight to the registry's list, skipping the checks made when a catalogue is
  // loaded.
  auto medal = [&](const char* name, TrickType trick, int valMax, int exp, int money) {
    auto m = std::make_shared<MedalData>();
    m->displayName = name;
    m->trick = trick;
    m->valMax = valMax;
    m->reward_Exp = exp;
    m->reward_Money = money;
    data->Medals.push_back(m);
  };
  medal("Balance", TrickType::TwoWheels, 10, 100, 500);
  medal("Flight", TrickType::Air, 10, 200, 1000);
  medal("Acrobat", TrickType::Flips, 10, 50, 50);

  // No trick detector: nothing reached, no progress.
  EXPECT_FALSE(data->IsHasMedalFinished());
  EXPECT_EQ(data->GetMedalRewardAll(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(data->GetMedalBestProgress(), 0.0f);

  // Balance stands at 10 of 10 and Flight at 15 of 10, so both pay: 100 + 200 experience and 500 +
  // 1000 money. Acrobat, at 9 of 10, adds nothing. The best progress is 15 / 10 = 1.5 and is not
  // cut off at 1.
  std::map<TrickType, float> totals = {{TrickType::TwoWheels, 10}, {TrickType::Air, 15}, {TrickType::Flips, 9}};
  AllData::SetTrickProgressSource([&](TrickType t) { return totals[t]; });
  EXPECT_TRUE(data->IsHasMedalFinished());  // exactly at the target counts
  EXPECT_EQ(data->GetMedalRewardAll(), (std::pair<int, int>{300, 1500}));
  EXPECT_FLOAT_EQ(data->GetMedalBestProgress(), 1.5f);
  totals[TrickType::TwoWheels] = 2;
  totals[TrickType::Air] = 7;
  EXPECT_FALSE(data->IsHasMedalFinished());  // 9 of 10 is not reached
  EXPECT_FLOAT_EQ(data->GetMedalBestProgress(), 0.9f);
  EXPECT_EQ(data->GetMedal(TrickType::Air)->displayName, "Flight");
  EXPECT_EQ(data->GetMedal(TrickType::Money), nullptr);
  // The source refers to the local `totals`, so it must be removed before the test ends; otherwise
  // a later question would read a dead map.
  AllData::SetTrickProgressSource({});
}

TEST_F(AllDataTest, CrateContentRollsCurrenciesAndItems) {
  auto crate = data->Crates[0];
  auto gold = std::make_shared<CrateData_Item>();
  auto goldData = std::make_shared<CurrencyData>();
  goldData->currency = Currency::Gold;
  gold->craft = goldData;
  gold->num_min = 0;
  // The upper bound is exclusive, so a range from 0 to 1 can only give 0.
  gold->num_max = 1;  // always rolls 0: left out of the content
  auto flag = std::make_shared<CrateData_Item>();
  flag->craft = data->Flags[0];
  crate->rewardList = {gold, flag};
  // Gold drops out, leaving one item for three places, so the same flag has to fill all of them.
  crate->rewardNum = 3;
  ProgressStore::SetString("Buggy", "Buggy 0 0 0 0 0 0 0 0");  // owned: reqCraft 0
  CrateInfo info(crate, 0, 1, 0, 0);
  info.GenerateContent();
  EXPECT_EQ(info.reward_Gold, 0);
  ASSERT_EQ(info.rewardList.size(), 3u);
  for (const auto& item : info.rewardList) EXPECT_EQ(item, flag);
  // The car is noted on the shared crate item itself, which is why it can be read through `flag`.
  ASSERT_NE(flag->carRandom, nullptr);  // shown with a random owned car
  EXPECT_EQ(flag->carRandom->carName, "Buggy");
}

}  // namespace
