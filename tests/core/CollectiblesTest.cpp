/*
 * Checks how owned drivers, animations, avatars, emojis and crates are read from text, weighed
 * against the stored list and written back. A test hands a text to a Load call, then compares a
 * ProgressStore key or the PlayerInfo lists with the expected text. Items are separated by blanks;
 * a collectible is a name and a state, 1 meaning selected, and a crate is a name with four
 * numbers. PlayerInfo and the store are shared static state, so the tests rely on the fixture to
 * clear both.
 */
#include "ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

using CollectiblesTest = ProfileTest;

TEST_F(CollectiblesTest, NewPlayerGetsEachFamilysFirstItemSelectedAndStored) {
  PlayerInfo::LoadDrivers("");
  PlayerInfo::LoadAnimations("");
  PlayerInfo::LoadAvatars("");
  PlayerInfo::LoadEmojis("");
  EXPECT_EQ(ProgressStore::GetString("Drivers"), "Driver_A,1");
  EXPECT_EQ(ProgressStore::GetString("Animations"), "Anim_A,1");
  EXPECT_EQ(ProgressStore::GetString("Avatars"), "Avatar_A,1");
  EXPECT_EQ(ProgressStore::GetString("Emojis"), "Emoji_A,1");
  // A null driver must end the test here, because the next check dereferences the pointer.
  ASSERT_NE(PlayerInfo::GetDriverCurrent(), nullptr);
  EXPECT_EQ(PlayerInfo::GetDriverCurrent()->driverName, "Driver_A");
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarData, data->Avatars[0]);
}

TEST_F(CollectiblesTest, LongerListWinsAndKeepsItsSelection) {
  struct Case {
    const char* stored;
    const char* given;
    const char* expect;
  };
  // In the fourth case the stored text counts as one item, Driver_A, against two given, so the
  // given text wins. In the last one the repeated Driver_A keeps its first state, 0, and the
  // unreadable state of Driver_B becomes 0, which leaves two items with none selected.
  const Case cases[] = {
      {"Driver_A,0 Driver_B,0 Driver_C,1", "Driver_A,1 Driver_B,0", "Driver_A,0 Driver_B,0 Driver_C,1"},
      {"Driver_A,1 Driver_B,0", "Driver_A,0 Driver_B,0 Driver_C,1", "Driver_A,0 Driver_B,0 Driver_C,1"},
      {"Driver_A,1 Driver_B,0", "Driver_A,0 Driver_B,1", "Driver_A,0 Driver_B,1"},  // a tie: the text
      // Unknown names, items without a state and repeats do not count as items.
      {"Driver_A,1 Ghost,0 Driver_B", "Driver_A,0 Driver_C,1", "Driver_A,0 Driver_C,1"},
      {"Driver_A,1", "Driver_A,0 Driver_A,1 Driver_B,x", "Driver_A,0 Driver_B,0"},
  };
  // The drivers of the previous round are still in PlayerInfo, so the load has to replace the
  // list, not append to it.
  for (const Case& c : cases) {
    ProgressStore::SetString("Drivers", c.stored);
    PlayerInfo::LoadDrivers(c.given);
    EXPECT_EQ(PlayerInfo::GetDriversAsString(), c.expect) << c.stored << " / " << c.given;
  }
}

TEST_F(CollectiblesTest, TooShortStoredListIsReplacedByTheDefault) {
  // Two characters are too few for a list, so the load acts as for a new player and overwrites the
  // key.
  ProgressStore::SetString("Emojis", "ab");
  PlayerInfo::LoadEmojis("");
  EXPECT_EQ(ProgressStore::GetString("Emojis"), "Emoji_A,1");
  EXPECT_EQ(PlayerInfo::emojis.size(), 1u);
}

TEST_F(CollectiblesTest, AddingAndSelecting) {
  PlayerInfo::LoadDrivers("");
  PlayerInfo::AddDriver(data->Drivers[0], true);  // owned already: nothing, not even a selection
  EXPECT_EQ(PlayerInfo::drivers.size(), 1u);
  PlayerInfo::AddDriver(data->Drivers[1], false);  // not stored by itself: the caller saves
  EXPECT_EQ(ProgressStore::GetString("Drivers"), "Driver_A,1");
  PlayerInfo::AddDriver(data->Drivers[2], true);
  // Selecting Driver_C clears Driver_A. The save writes the whole list, so Driver_B, added unsaved
  // in the step before, reaches the store here.
  EXPECT_EQ(ProgressStore::GetString("Drivers"), "Driver_A,0 Driver_B,0 Driver_C,1");
  PlayerInfo::SelectDriver(*PlayerInfo::GetDriver("Driver_B"));
  EXPECT_EQ(ProgressStore::GetString("Drivers"), "Driver_A,0 Driver_B,1 Driver_C,0");
}

TEST_F(CollectiblesTest, TakingOffPutsTheFirstItemOn) {
  PlayerInfo::LoadEmojis("Emoji_A,0 Emoji_B,1");
  PlayerInfo::GetEmoji("Emoji_B")->DeleteEmoji(true, true);
  EXPECT_EQ(ProgressStore::GetString("Emojis"), "Emoji_A,1 Emoji_B,0");
  PlayerInfo::GetEmoji("Emoji_A")->DeleteEmoji(true, true);  // the first stays on
  EXPECT_EQ(ProgressStore::GetString("Emojis"), "Emoji_A,1 Emoji_B,0");
  // With false as the first argument no other emoji takes its place, so there is no current one.
  PlayerInfo::GetEmoji("Emoji_A")->DeleteEmoji(false, true);
  EXPECT_EQ(PlayerInfo::GetEmojiCurrent(), nullptr);
}

// The families differ: without a selection the current driver is null, while the current avatar
// falls back to the first in the list.
TEST_F(CollectiblesTest, CurrentItemWithNoneSelected) {
  PlayerInfo::LoadDrivers("Driver_A,0 Driver_B,0");
  EXPECT_EQ(PlayerInfo::GetDriverCurrent(), nullptr);
  PlayerInfo::LoadAvatars("Avatar_B,0 Avatar_C,0");
  ASSERT_NE(PlayerInfo::GetAvatarCurrent(), nullptr);
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarName, "Avatar_B");
  // An empty avatar list is loaded from the store first.
  PlayerInfo::avatars.clear();
  ProgressStore::SetString("Avatars", "Avatar_C,1");
  EXPECT_EQ(PlayerInfo::GetAvatarCurrent()->avatarName, "Avatar_C");
}

// --- crates ---

TEST_F(CollectiblesTest, NewPlayerGetsTheFirstThreeCrates) {
  // Crate_S alone has free openings in the catalogue, so it starts with 3 and a refill stamp one
  // day ahead; the others keep 0 for both.
  PlayerInfo::LoadCrates("");
  EXPECT_EQ(ProgressStore::GetString("Crates"),
            "Crate_S,0,1," + std::to_string(kNow + 86400) + ",3 Crate_M,0,1,0,0 Crate_B,0,1,0,0");
  ASSERT_EQ(PlayerInfo::crates.size(), 3u);
  EXPECT_EQ(PlayerInfo::crates[0]->num_Free, 3);
  EXPECT_TRUE(PlayerInfo::CheckAvailableCrates());
}

TEST_F(CollectiblesTest, GivenCrateTextReplacesTheStoredOneAndBadItemsAreLeftOut) {
  ProgressStore::SetString("Crates", "Crate_S,0,9,0,0 Crate_M,0,9,0,0");
  // Crate_X is not in the catalogue, the first Crate_B has no numbers and the second has an
  // unreadable one. Dropping those two does not block the third, complete Crate_B.
  PlayerInfo::LoadCrates("Crate_M,0,2,0,0 Crate_X,0,1,0,0 Crate_B Crate_B,5,x,0,0 Crate_B,100,0,0,0");
  EXPECT_EQ(PlayerInfo::GetCratesAsString(), "Crate_M,0,2,0,0 Crate_B,100,0,0,0");
  EXPECT_EQ(PlayerInfo::GetCreate("Crate_S"), nullptr);
  // Nothing usable at all: the stored crates stand.
  ProgressStore::SetString("Crates", "Crate_M,0,9,0,0");
  PlayerInfo::LoadCrates("Crate_X,1,1,1,1 garbage");
  EXPECT_EQ(PlayerInfo::GetCratesAsString(), "Crate_M,0,9,0,0");
}

TEST_F(CollectiblesTest, PassedFreeRefillIsStoredOnceWithTheWholeList) {
  // The stamp 100 lies far before kNow, so loading refills the openings to 3 and sets the next
  // refill a day from now, not a day from the old stamp. Crate_M must survive in the stored text:
  // a save made before it was read would lose it.
  PlayerInfo::LoadCrates("Crate_S,0,0,100,0 Crate_M,0,1,0,0");
  EXPECT_EQ(PlayerInfo::crates[0]->num_Free, 3);
  EXPECT_EQ(ProgressStore::GetString("Crates"),
            "Crate_S,0,0," + std::to_string(kNow + 86400) + ",3 Crate_M,0,1,0,0");
}

TEST_F(CollectiblesTest, CrateStockTimersAndFreeOpenings) {
  // The stamp is still 500 s ahead, so this load grants no free openings.
  PlayerInfo::LoadCrates("Crate_S,0,1," + std::to_string(kNow + 500) + ",0 Crate_M,0,1,0,0");
  auto small = PlayerInfo::GetCreate("Crate_S");
  small->AddCrate(true, 1, false);  // no free opening left: nothing added
  EXPECT_EQ(small->num, 1);
  EXPECT_EQ(small->num_Free, 0);
  PlayerInfo::RemoveCreate(*small);
  EXPECT_EQ(small->num, 0);
  // Using up the last crate starts the recovery time of two hours, and its stamp replaces the one
  // 500 s ahead.
  EXPECT_EQ(small->timeStamp, kNow + 2 * 3600);
  EXPECT_FALSE(small->IsAvailable());
  EXPECT_EQ(small->GetTimerAsString(), "00:02:00:00");
  // The clock stands exactly on the stamp, so this pins the limit as inclusive: available at zero
  // seconds left.
  DeviceClock::SetFixed(kNow + 2 * 3600);
  EXPECT_TRUE(small->IsAvailable());
  EXPECT_EQ(small->GetTimerAsString(), "00:00:00:00");
  PlayerInfo::AddCrate(*data->Crates[1]);
  EXPECT_EQ(PlayerInfo::GetCreate("Crate_M")->num, 2);
  EXPECT_EQ(ProgressStore::GetString("Crates"), PlayerInfo::GetCratesAsString());
}

TEST_F(CollectiblesTest, CrateTimerText) {
  // The text is days, hours, minutes and seconds, each padded to two digits. A day count above 99
  // is not cut, as the last check shows.
  CrateInfo info(data->Crates[1], kNow + 86400 + 2 * 3600 + 3 * 60 + 45, 0, 0, 0);
  EXPECT_EQ(info.GetTimerAsString(), "01:02:03:45");
  info.timeStamp = kNow + 5;
  EXPECT_EQ(info.GetTimerAsString(), "00:00:00:05");
  info.timeStamp = kNow + 100LL * 86400;
  EXPECT_EQ(info.GetTimerAsString(), "100:00:00:00");
}

}  // namespace
