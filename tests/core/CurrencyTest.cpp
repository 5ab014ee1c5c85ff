/*
 * Checks PlayerInfo::SetCurrency together with renaming, timer text, account age and random names.
 * The amounts live in several places: multiplayer money and gold in PlayerInfo, fuel in the ticket
 * controller, single-player money and experience in the store, with a copy of the money in the
 * garage hub when there is one. A test therefore sets the amount where it lives, makes the call
 * and reads the result back, mostly from the store. Time-based results count from the fixture's
 * fixed clock.
 */
#include "ProfileServices.h"

#include "platform/log.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using CurrencyTest = ProfileServicesTest;

TEST_F(CurrencyTest, EachCurrencyAtItsClamps) {
  struct Case {
    Currency currency;
    bool isAdd;
    int start;
    int num;
    int expect;
  };
  // The single-player amounts stop at zero, so 100 - 300 gives 0. Fuel stops at the maximum set by
  // the fixture: 8 + 5 is cut to 10 for FuelSingle and 4 + 3 to 5 for Fuel.
  const Case cases[] = {
      {Currency::Money, false, 100, 300, -200},  // money and gold may go below zero
      {Currency::Gold, false, 5, 10, -5},
      {Currency::Gold, true, INT_MAX - 1, 10, INT_MAX},  // saturates instead of wrapping
      {Currency::ExpSingle, false, 100, 300, 0},
      {Currency::MoneySingle, false, 100, 300, 0},
      {Currency::MoneySingle, true, 100, 300, 400},
      {Currency::FuelSingle, true, 8, 5, 10},
      {Currency::FuelSingle, false, 2, 5, 0},
      {Currency::Fuel, true, 4, 3, 5},
  };
  for (const Case& c : cases) {
    // Amounts left by the previous case are cleared, so a case starts from its own value alone.
    PlayerInfo::money = 0;
    PlayerInfo::gold = 0;
    ProgressStore::SetInt("exp", 0);
    ProgressStore::SetInt("money", 0);
    switch (c.currency) {
      case Currency::Money: PlayerInfo::money = c.start; break;
      case Currency::Gold: PlayerInfo::gold = c.start; break;
      case Currency::ExpSingle: ProgressStore::SetInt("exp", c.start); break;
      case Currency::MoneySingle: ProgressStore::SetInt("money", c.start); break;
      case Currency::FuelSingle: fuel->fuel_Single = c.start; break;
      case Currency::Fuel: fuel->fuel_MP = c.start; break;
    }
    PlayerInfo::SetCurrency(c.currency, c.isAdd, c.num);
    // The reads below default to -1, which no case expects, so a key that was never written fails
    // the check.
    int got = 0;
    switch (c.currency) {
      case Currency::Money: got = ProgressStore::GetInt("MP_money", -1); break;
      case Currency::Gold: got = ProgressStore::GetInt("MP_gold", -1); break;
      case Currency::ExpSingle: got = ProgressStore::GetInt("exp", -1); break;
      case Currency::MoneySingle: got = ProgressStore::GetInt("money", -1); break;
      case Currency::FuelSingle: got = ProgressStore::GetInt("fuelSingle", -1); break;
      case Currency::Fuel: got = ProgressStore::GetInt("MP_fuel", -1); break;
    }
    EXPECT_EQ(got, c.expect) << "currency " << static_cast<int>(c.currency);
    // Every call rewrites the three multiplayer keys.
    EXPECT_EQ(ProgressStore::GetInt("MP_fuel", -1), fuel->fuel_MP);
    EXPECT_EQ(ProgressStore::GetInt("MP_money", -1), PlayerInfo::money);
    EXPECT_EQ(ProgressStore::GetInt("MP_gold", -1), PlayerInfo::gold);
  }
}

TEST_F(CurrencyTest, SinglePlayerCurrencyStartsFromTheHubsMirror) {
  EngineWorld world;
  hub = std::make_unique<UI_Garage_controller>();
  hub->moneyText = GameObject::Create("moneyText")->AddComponent<Text>();
  hub->money = 700;  // the hub's copy is the current value
  // The stored 10 differs from the hub's 700 on purpose: 750 shows that the hub was used, where 60
  // would mean the store was.
  ProgressStore::SetInt("money", 10);
  PlayerInfo::SetCurrency(Currency::MoneySingle, true, 50);
  EXPECT_EQ(ProgressStore::GetInt("money"), 750);
  EXPECT_EQ(hub->money, 750);
  EXPECT_EQ(hub->moneyText->text, "750");
  // The hub is a fixture member and would outlive the local world, so it is released while the
  // world still exists.
  hub.reset();
}

// The stamp marks when the pool will be full. Spending one ticket makes it the number of missing
// tickets times the period, less the time the current ticket has already run. With 4 of 5 tickets
// and 210 s left, 90 s of 300 have run; after spending, two are missing, so the stamp is 2 * 300 -
// 90 = 510 s ahead. That progress must not be lost.
TEST_F(CurrencyTest, SpendingMultiplayerFuelMovesTheFullRefillStamp) {
  struct Case {
    const char* name;
    int max;
    int minutes;        // per ticket
    int fuelBefore;
    int64_t remaining;  // seconds left to the full refill stamp
    int64_t expect;     // new stamp minus now
  };
  const Case cases[] = {
      {"full pool", 5, 5, 5, 0, 300},
      {"ticket regenerating for 90 s", 5, 5, 4, 210, 2 * 300 - 90},
      // The current ticket has only just started: nothing of it has run yet.
      {"remaining an exact multiple of the period", 5, 5, 3, 600, 3 * 300},
      // 3700 s left of 420 s tickets: 340 s left of the current one, 80 s run.
      {"above one hour", 20, 7, 7, 3700, 14 * 420 - 80},
  };
  for (const Case& c : cases) {
    fuel->fuel_MP_Max = c.max;
    fuel->minuteForAddFuel = c.minutes;
    fuel->fuel_MP = c.fuelBefore;
    // Now is read from the controller, so the start stamp and the difference checked below share
    // one time base.
    const int64_t now = fuel->GetTimestampDefault();
    fuel->timeStamp_MP = now + c.remaining;
    PlayerInfo::SetCurrency(Currency::Fuel, false, 1);
    EXPECT_EQ(ProgressStore::GetLong("fuelTimestamp") - now, c.expect) << c.name;
    EXPECT_EQ(fuel->fuel_MP, c.fuelBefore - 1) << c.name;
  }
}

TEST_F(CurrencyTest, AddingFuelAboveTheMaximumKeepsTheStamp) {
  // 4 + 10 is cut to 5. The stamp is an arbitrary marker that would show any recalculation.
  fuel->fuel_MP = 4;
  fuel->timeStamp_MP = 12345;
  PlayerInfo::SetCurrency(Currency::Fuel, true, 10);
  EXPECT_EQ(fuel->fuel_MP, 5);
  EXPECT_EQ(fuel->timeStamp_MP, 12345);
}

// Length is judged twice. The text as typed needs three letters, counted as letters and not bytes,
// or an error is logged. After blanks and slashes are removed, two letters are enough, so "a b"
// passes as "ab", while "a  " shrinks to one letter and is refused. A slash cannot stay in a name
// because it separates the fields of the profile text.
TEST_F(CurrencyTest, RenameRules) {
  struct Case {
    const char* input;
    const char* expect;  // nullptr: refused
    const char* logged;  // the error logged, or nullptr
  };
  const Case cases[] = {
      {"", nullptr, "Напишите имя!"},
      {" ", nullptr, "Напишите имя!"},
      {"ab", nullptr, "Имя слишком короткое!"},
      {"Ян", nullptr, "Имя слишком короткое!"},  // two letters, four bytes
      {"a b", "ab", nullptr},
      {"a  ", nullptr, nullptr},  // too short once the blanks are gone: silent
      {"a/bc", "abc", nullptr},
      {"Дюна", "Дюна", nullptr},
  };
  for (const Case& c : cases) {
    PlayerInfo::username = "Before";
    PlayerInfo::isCanChangeUsernameFree = true;
    // A new capture per case keeps the messages of earlier renames out of the checks.
    LogCapture log;
    PlayerInfo::ChangeUsername(c.input);
    if (c.expect == nullptr) {
      EXPECT_EQ(PlayerInfo::username, "Before") << c.input;
      // A refused name must not use up the free rename.
      EXPECT_TRUE(PlayerInfo::isCanChangeUsernameFree) << c.input;
    } else {
      EXPECT_EQ(PlayerInfo::username, c.expect) << c.input;
      EXPECT_EQ(ProgressStore::GetString("username"), c.expect) << c.input;
      EXPECT_FALSE(ProgressStore::GetBool("isCanChangeUsernameFree", true)) << c.input;
    }
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.input;
    } else {
      EXPECT_FALSE(log.Contains("имя", LogLevel::Error)) << c.input;
    }
  }
}

TEST_F(CurrencyTest, TimerTextAndAccountAge) {
  EXPECT_EQ(PlayerInfo::GetTimerAsString(65), "01:05");
  // 3725 s is 1 h 2 min 5 s; the text has minutes and seconds only, and the hour is dropped.
  // Negative times read as zero.
  EXPECT_EQ(PlayerInfo::GetTimerAsString(3725), "02:05");
  EXPECT_EQ(PlayerInfo::GetTimerAsString(0), "00:00");
  EXPECT_EQ(PlayerInfo::GetTimerAsString(-30), "00:00");

  // Without a creation stamp the age is the hours since 1970.
  EXPECT_EQ(PlayerInfo::accountAgeInHour(), static_cast<int>(std::nearbyint(kNow / 3600.0f)));
  ProgressStore::SetLong("AccountCreateTimeStamp", kNow - 5 * 3600 - 1800);  // 5.5 h: to even 6
  EXPECT_EQ(PlayerInfo::accountAgeInHour(), 6);
  // A game clock that has not started reads year one; the age must not.
  GameClock clock;
  // The clock exists but is not initialized, so the age must still come out as 6, the same as
  // without it.
  EXPECT_FALSE(clock.isInitialized);
  EXPECT_EQ(PlayerInfo::accountAgeInHour(), 6);
}

TEST_F(CurrencyTest, RandomOpponentNamesComeFromTheNicknameTable) {
  ASSERT_EQ(PlayerInfo::namePlayers().size(), 172u);
  // The pick is random, so the test can check membership but no particular name; twenty draws make
  // a bad pick more likely to show.
  for (int i = 0; i < 20; ++i) {
    const std::string name = PlayerInfo::GetRandomUsername();
    EXPECT_NE(std::find(PlayerInfo::namePlayers().begin(), PlayerInfo::namePlayers().end(), name),
              PlayerInfo::namePlayers().end());
  }
}

}  // namespace
