/*
 * Checks the slash-separated text that carries a whole profile between devices. PlayerInfo::Load
 * merges such a text into the stored profile, and GetAllInfoAsString writes one from the current
 * state. BackendText supplies a complete sample that can be cut short, and the tests vary it or
 * the store to see which side wins for a field. In general progress is kept: larger amounts win,
 * an unlock or a paid season is not undone, and unreadable fields leave the stored value. The
 * fuel, calendar and league services must exist before the load, because their values are part of
 * the merge.
 */
#include "ProfileServices.h"

#include "core/MultiplayerProfileString.h"
#include "core/TextTokens.h"
#include "online/LoginServicesController.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

#include <gtest/gtest.h>

namespace {

using ProfileTextTest = ProfileServicesTest;

// A text has 17 fields without a league service and 18 with one, which makes the count a quick
// test of its shape.
size_t FieldCount(const std::string& text) { return TextTokens::Split(text, '/').size(); }

// A complete text as another device would write it, cut to `fields` fields.
std::string BackendText(size_t fields) {
  // The position in this list is the field number, so the order must not change.
  const std::vector<std::string> all = {
      "Rider",                                             // 0 name
      "3",                                                 // 1 fuel
      "300",                                               // 2 money
      "20",                                                // 3 gold
      "False",                                             // 4 rename free
      "1",                                                 // 5 current car
      "Crate_M,0,4,0,0",                                   // 6 crates
      "Driver_A,0 Driver_B,1",                             // 7 drivers
      "Anim_A,1",                                          // 8 animations
      "Avatar_A,0 Avatar_C,1",                             // 9 avatars
      "Emoji_A,1",                                         // 10 emojis
      "Buggy 5 0 0 0 0 0 0 0&1975 2 0 0 0 0 0 0 0",        // 11 cars
      "9",                                                 // 12 daily reward index
      "",                                                  // 13 areas
      "",                                                  // 14 locations
      "True",                                              // 15 multiplayer unlocked
      "222",                                               // 16 daily reward stamp
      "7",                                                 // 17 league season
  };
  // Takes at most 18 fields; a larger count would run past the end of the list. Field k is in the
  // result when the count is at least k + 1.
  return TextTokens::Join(std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(fields)), "/");
}

TEST_F(ProfileTextTest, WrittenTextRoundTripsThroughAFreshDevice) {
  // The name is stored before the load, so the written text starts with a name and can be loaded
  // again.
  ProgressStore::SetString("username", "Rider");
  PlayerInfo::Load("");
  PlayerInfo::SetCurrency(Currency::Gold, true, 42);
  PlayerInfo::AddAvatar(data->Avatars[2], true);
  PlayerInfo::GetCarProgress("Accordion", true)->AddColor(data->GetColor("Blue"), true);
  const std::string text = PlayerInfo::GetAllInfoAsString();
  EXPECT_EQ(FieldCount(text), 17u);  // no league service: no season field
  EXPECT_NE(text.find("/True/"), std::string::npos);

  // Store and profile are both emptied, so whatever the second load restores can come from the
  // text alone.
  ProgressStore::DeleteAll();
  PlayerInfo::Reset();
  PlayerInfo::Load(text);
  EXPECT_EQ(PlayerInfo::GetAllInfoAsString(), text);
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarName, "Avatar_C");
  // The car is also stored under its own name. This shows that the load wrote that key and did not
  // merely fill the list in memory.
  EXPECT_EQ(ProgressStore::GetString("Accordion"), "Accordion 0 0 0 0 0 Blue 0 Blue");

  // Creating the league is enough to add the season as the last field; nothing is loaded again in
  // between.
  league = std::make_unique<LeagueController>();
  league->myLeagueSeason = 4;
  const std::string withSeason = PlayerInfo::GetAllInfoAsString();
  EXPECT_EQ(FieldCount(withSeason), 18u);
  EXPECT_EQ(withSeason.substr(withSeason.size() - 2), "/4");
}

TEST_F(ProfileTextTest, MergeTakesLaterFieldsOnlyWhenPresent) {
  // Starts at 11, the shortest text that reaches the emojis, and adds one field per round. The
  // limits below are the field number plus one: cars are field 11 and so need n of 12, the reward
  // index is field 12 and needs 13.
  for (size_t n = 11; n <= 18; ++n) {
    SCOPED_TRACE(n);
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    league.reset();  // the old one gives up the registration first
    league = std::make_unique<LeagueController>();
    // The stored values differ from those in the text (crafts 1 and 5, reward 3 and 9, stamp 111
    // and 222), so the result tells which side was taken.
    ProgressStore::SetString("Buggy", "Buggy 1 0 0 0 0 0 0 0");
    ProgressStore::SetInt("rewardCurr", 3);
    ProgressStore::SetLong("dailyRewardTimeStamp", 111);
    ProgressStore::SetInt("myLeagueSeason", 2);

    PlayerInfo::Load(BackendText(n));

    EXPECT_EQ(PlayerInfo::username, "Rider");
    EXPECT_EQ(PlayerInfo::currentCar_MP, 1);
    EXPECT_EQ(PlayerInfo::GetDriverCurrent()->driverName, "Driver_B");
    EXPECT_EQ(PlayerInfo::GetCarProgress("Buggy", false)->crafts, n >= 12 ? 5 : 1);
    EXPECT_EQ(calendar->rewardCurr, n >= 13 ? 9 : 3);
    EXPECT_EQ(ProgressStore::GetInt("rewardCurr"), n >= 13 ? 9 : 3);
    EXPECT_EQ(ProgressStore::GetLong("dailyRewardTimeStamp"), n >= 17 ? 222 : 111);
    EXPECT_EQ(PlayerInfo::isAvailableMP, n >= 16);
    EXPECT_EQ(ProgressStore::GetBool("accessMP"), n >= 16);
    // Without the season field the controller reads -1, although the store holds 2.
    EXPECT_EQ(league->myLeagueSeason, n >= 18 ? 7 : -1);
    EXPECT_TRUE(PlayerInfo::isLoaded);
  }
}

// A season once paid stays paid: an older profile (7) never lowers a stored season,
// and a stored value below -1 reads as -1.
TEST_F(ProfileTextTest, TheLeagueSeasonNeverGoesBack) {
  // The text gives season 7. A stored 25 is larger and stays, 3 is raised to 7, and -5 counts as
  // -1 and is raised too.
  for (auto [stored, expected] : std::vector<std::pair<int, int>>{{25, 25}, {3, 7}, {-5, 7}}) {
    SCOPED_TRACE(stored);
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    league.reset();
    league = std::make_unique<LeagueController>();
    ProgressStore::SetInt("myLeagueSeason", stored);
    PlayerInfo::Load(BackendText(18));
    EXPECT_EQ(league->myLeagueSeason, expected);
    EXPECT_EQ(ProgressStore::GetInt("myLeagueSeason", 0), expected);
  }
  // The lower limit of -1 also holds in a local load, where no text can raise the value.
  ProgressStore::SetInt("myLeagueSeason", -9);
  PlayerInfo::LoadLocal();
  EXPECT_EQ(league->myLeagueSeason, -1);
}

// The amounts are decided one by one, not as a block: in the second case money comes from the
// text, 300 over 100, while gold 30 and reward 12 come from the store.
TEST_F(ProfileTextTest, LargerAmountsWinAndTheTextWinsTies) {
  struct Case {
    int storedMoney, storedGold, storedReward;
    int expectMoney, expectGold, expectReward;
  };
  // The text holds money 300, gold 20, daily reward index 9.
  const Case cases[] = {
      {500, 20, 4, 500, 20, 9},
      {100, 30, 12, 300, 30, 12},
  };
  for (const Case& c : cases) {
    // The profile and the calendar still hold the amounts of the previous round. The second case
    // expects 300 after a round that ended with 500, so the load must begin from the store.
    ProgressStore::DeleteAll();
    ProgressStore::SetInt("MP_money", c.storedMoney);
    ProgressStore::SetInt("MP_gold", c.storedGold);
    ProgressStore::SetInt("rewardCurr", c.storedReward);
    PlayerInfo::Load(BackendText(17));
    EXPECT_EQ(PlayerInfo::money, c.expectMoney);
    EXPECT_EQ(PlayerInfo::gold, c.expectGold);
    EXPECT_EQ(calendar->rewardCurr, c.expectReward);
    EXPECT_EQ(ProgressStore::GetInt("MP_money"), c.expectMoney);
  }
}

TEST_F(ProfileTextTest, ACalendarDayOrTimeStampOutsideTheGameKeepsTheStoredOne) {
  // Ten entries make 0 to 9 the valid days, so 9 is the last one accepted and 10 the first
  // refused. The entries may share one object because the number of days is what matters.
  calendar->rewardList.assign(10, std::make_shared<CrateData_Item>());
  struct Case {
    const char* day;
    const char* stamp;
    int expectDay;
    int64_t expectStamp;
  } cases[] = {
      {"9", "222", 9, 222},  // in range: the larger day, the given stamp
      {"999", "-1", 3, 111},
      {"-2", "-9223372036854775808", 3, 111},
      {"10", "32503680001", 3, 111},  // past the last day; past the year 3000
  };
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    ProgressStore::SetInt("rewardCurr", 3);
    ProgressStore::SetLong("dailyRewardTimeStamp", 111);
    // Parsing the sample and replacing two fields leaves the others valid, so a refusal can be
    // traced to the day or the stamp.
    MultiplayerProfileString text = MultiplayerProfileString::Parse(BackendText(17));
    text.SetText(MultiplayerProfileString::RewardCurr, c.day);
    text.SetText(MultiplayerProfileString::RewardTimeStamp, c.stamp);
    PlayerInfo::Load(text.ToString());
    EXPECT_EQ(ProgressStore::GetInt("rewardCurr"), c.expectDay) << c.day;
    EXPECT_EQ(ProgressStore::GetLong("dailyRewardTimeStamp"), c.expectStamp) << c.stamp;
  }
}

TEST_F(ProfileTextTest, AMultiplayerUnlockIsNeverTakenBack) {
  ProgressStore::SetBool("accessMP", true);
  std::string text = BackendText(17);
  // The slashes make the search match a whole field, and 6 is the length of "/True/". The sample
  // must hold that field, since replacing at a position that was not found throws.
  text.replace(text.find("/True/"), 6, "/False/");
  PlayerInfo::Load(text);
  EXPECT_TRUE(PlayerInfo::isAvailableMP);
}

TEST_F(ProfileTextTest, TextWithoutANameLoadsTheLocalProfile) {
  ProgressStore::SetString("username", "Local");
  ProgressStore::SetInt("MP_money", 77);
  // An empty name discards the whole text, not just the name: the 999 would otherwise win over the
  // stored 77 as the larger amount.
  PlayerInfo::Load("/5/999/999/True/0");
  EXPECT_EQ(PlayerInfo::username, "Local");
  EXPECT_EQ(PlayerInfo::money, 77);
  EXPECT_TRUE(PlayerInfo::isLoaded);
  // A new player's defaults are stored by the local load.
  EXPECT_EQ(ProgressStore::GetString("Avatars"), "Avatar_A,1");
  EXPECT_EQ(ProgressStore::GetString("Buggy"), "Buggy 0 0 0 0 0 0 0 0");
}

// The first call finds no name, loads the local profile and returns an empty text. That load
// settles the name, so the second call can return the full text.
TEST_F(ProfileTextTest, EmptyNameReloadsOnceAndFallsBackToAName) {
  // The local load pushes the save, and the push asks for the text again: with
  // a synced backend this must end, with a name in the pushed text.
  PlayfabController backend;
  backend.isInit = true;
  LoginServicesController login;
  // Slashes cannot be part of a name, so nothing of this device name is left and the fixed
  // fallback is used.
  Device::SetName("///");  // a device name of nothing but separators
  EXPECT_EQ(PlayerInfo::GetAllInfoAsString(), "");
  EXPECT_EQ(PlayerInfo::username, PlayerInfo::fallbackUsername);
  const std::string text = PlayerInfo::GetAllInfoAsString();
  EXPECT_EQ(FieldCount(text), 17u);
  EXPECT_TRUE(text.starts_with(std::string(PlayerInfo::fallbackUsername) + "/"));
  // The device name is global and the fixture does not restore it, so it must be put back here for
  // later tests.
  Device::Reset();
}

TEST_F(ProfileTextTest, LoadShowsTheUnlockOfferOnlyWhileLocked) {
  EngineWorld world;
  hub = std::make_unique<UI_Garage_controller>();
  hub->btnPlayMPOpen = GameObject::Create("btnPlayMPOpen");
  PlayerInfo::Load("");
  EXPECT_TRUE(hub->btnPlayMPOpen->ActiveSelf());
  // 16 is the smallest count that still includes field 15, the unlock.
  PlayerInfo::Load(BackendText(16));  // field 15 unlocks
  EXPECT_FALSE(hub->btnPlayMPOpen->ActiveSelf());
  // Released here because the world ends with this function, before the fixture's TearDown.
  hub.reset();
}

// The texts differ in what they break, so the checks are limits that must hold for any of them and
// not exact values.
TEST_F(ProfileTextTest, HostileTextsChangeNothingTheyMustNot) {
  const std::vector<std::string> hostile = {
      // A name with "/" shifts every field: the numbers no longer read.
      "Evil/Name/300/20/False/1/Crate_M,0,4,0,0/Driver_A,1/Anim_A,1/Avatar_A,1/Emoji_A,1/x/9",
      // Store key names as car names, an index outside the car list, garbage numbers.
      "Rider/abc/1e9/-/maybe/99/Crates,0,1,0,0/Driver_A/Anim_A,1/Avatar_A,1/Emoji_A,1/"
      "Crates 9 9 9 9 0 0 0 0&username 1 0 0 0 0 0 0 0&SaveVersion 5 0 0 0 0 0 0 0/oops/x/y/z/zz",
      "Rider/3/300/20/False/1/,,,,/Driver_X,1/ /Avatar_A/Emoji_A,1,2,3/&&&/9/ / /True/-5",
  };
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    // A version of 12 is stored so that a car named SaveVersion in the second text would be
    // noticed if it were written under that key.
    ProgressStore::SetInt("SaveVersion", 12);
    ProgressStore::SetInt("MP_money", 50);
    ProgressStore::SetInt("MP_gold", 5);
    ProgressStore::SetInt("currenCar_MP", 2);
    ProgressStore::SetString("Buggy", "Buggy 3 0 0 0 0 0 0 0");
    PlayerInfo::Load(text);
    EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), 12);
    EXPECT_FALSE(ProgressStore::GetString("Crates").starts_with("Crates 9"));
    EXPECT_NE(ProgressStore::GetString("username").find(' '), 0u);
    // Lower bounds are used because a readable amount may rightly raise the stored one; a garbled
    // one must not lower it.
    EXPECT_GE(PlayerInfo::money, 50);
    EXPECT_GE(PlayerInfo::gold, 5);
    EXPECT_GE(PlayerInfo::GetCarProgress("Buggy", false)->crafts, 3);
    EXPECT_GE(PlayerInfo::currentCar_MP, 0);
    // Guards against an index such as the 99 in the second text, which would reach past the five
    // cars.
    EXPECT_LT(PlayerInfo::currentCar_MP, static_cast<int>(data->Cars.size()));
    EXPECT_GE(fuel->fuel_MP, 0);
    EXPECT_LE(fuel->fuel_MP, fuel->fuel_MP_Max);
    // Whatever was loaded, the profile must again produce a text of the normal shape, so damage is
    // not passed on to the next device.
    EXPECT_EQ(FieldCount(PlayerInfo::GetAllInfoAsString()), 17u);
  }
}

TEST_F(ProfileTextTest, RivalsTextChoosesTheRivalsOwnAvatar) {
  // The league has to exist, because the rival's avatar is delivered in its playerAvatar.
  league = std::make_unique<LeagueController>();
  PlayerInfo::LoadAvatars("Avatar_A,1 Avatar_B,0 Avatar_C,0");  // the local player owns more
  const std::string before = ProgressStore::GetString("Avatars");
  struct Case {
    std::string text;
    std::shared_ptr<AvatarData> expect;  // null: unchanged
  };
  // Avatars are field 9, so ten fields are the minimum and a text ending in 8 is one short. The
  // sample text selects Avatar_C, which is entry 2 of the catalogue.
  const std::vector<Case> cases = {
      {"", nullptr},
      {"/1/2/3/4/5/6/7/8/Avatar_B,1/x", nullptr},      // empty name
      {"Rival/1/2/3/4/5/6/7/8", nullptr},               // fewer than 10 fields
      {"Rival/1/2/3/4/5/6/7/8/Avatar_B,1", data->Avatars[1]},
      {BackendText(17), data->Avatars[2]},
      {"Rival/1/2/3/4/5/6/7/8/Avatar_B,0 Avatar_C,0", nullptr},  // none selected: unchanged
      {"Rival/1/2/3/4/5/6/7/8/Nobody,1", nullptr},
  };
  for (const Case& c : cases) {
    // Cleared per case, so "unchanged" shows up as null and an avatar from the case before cannot
    // pass for a result.
    league->playerAvatar = nullptr;
    PlayerInfo::LoadAvatarsOtherPlayer(c.text);
    EXPECT_EQ(league->playerAvatar, c.expect) << c.text;
  }
  // Reading the rival's list must leave the local player's stored avatars and selection as they
  // were.
  EXPECT_EQ(ProgressStore::GetString("Avatars"), before);
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarName, "Avatar_A");
}

}  // namespace
