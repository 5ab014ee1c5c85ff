/*
 * Checks what the analytics hooks send and what they remember. Each hook leaves its parameters in
 * lastParams, while session, reward and attribution marks go to the progress store. The clock is
 * fixed, and the tests that depend on time call Start first, which stores the moment of first use,
 * and then advance the clock. One test installs a local analytics record and reads its JSON lines
 * back from disk.
 */
#include "online/AnalyticEvents.h"

#include "core/stores/ProgressStore.h"
#include "online/FBController.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device.h"
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

class AnalyticEventsTest : public ::testing::Test {
 protected:
  static constexpr int64_t kFirstStart = 1700000000;
  void SetUp() override {
    // A fixed time and offset make the stored first start exactly predictable. Both settings are
    // global, so TearDown gives them back.
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kFirstStart);
  }
  void TearDown() override {
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  ScopedDeviceStorage storage;
};

TEST(AnalyticLocationNumberTest, AreaAndPositionGiveTheLocationNumberText) {
  struct Case {
    const char* id;
    const char* text;
  };
  // The number is (area - 1) * 9 + position: Location_2_1 gives 9 + 1 = 10. Numbers below ten get
  // two zeros in front and larger ones get one, so 108 becomes "0108" and the width is not fixed
  // at three. An id that does not parse gives an empty text.
  for (const Case& c : {Case{"Location_1_3", "003"}, Case{"Location_1_9", "009"}, Case{"Location_2_1", "010"},
                        Case{"Location_3_9", "027"}, Case{"Location_12_9", "0108"}, Case{"Location_x_1", ""},
                        Case{"Location_1", ""}, Case{"level_2", ""}}) {
    EXPECT_EQ(AnalyticEvents::LocationNumberText(c.id), c.text) << c.id;
  }
}

TEST_F(AnalyticEventsTest, LocationFinishCarriesNumberAndStars) {
  AnalyticEvents events;
  events.Location("Location_3_9", "finish", 4);
  EXPECT_EQ(events.lastParams, (AnalyticEvents::Params{
                                   {"Number", "027"}, {"Status", "finish"}, {"loc_number", "027"}, {"Value", "4"}}));
  // The stars are passed again but left out, as only a finish carries them; four parameters shrink
  // to two.
  events.Location("Location_3_9", "start", 4);
  EXPECT_EQ(events.lastParams.size(), 2u);
}

TEST_F(AnalyticEventsTest, CurrencyFlowHasOnlyTheGivenReason) {
  AnalyticEvents events;
  events.Coins(100, "loc_completed");
  EXPECT_EQ(events.lastParams, (AnalyticEvents::Params{{"Value", "100"}, {"Gained", "loc_completed"}}));
  // An empty reason drops its key altogether instead of sending an empty value.
  events.EXP(5, "", "open_area_01");
  EXPECT_EQ(events.lastParams, (AnalyticEvents::Params{{"Value", "5"}, {"Spend", "open_area_01"}}));
}

TEST_F(AnalyticEventsTest, SessionCountersAndFirstStart) {
  {
    // The inner block destroys the first object before the second is made, which stands for a
    // restart with the storage kept.
    AnalyticEvents first;
    first.Start();
    EXPECT_EQ(ProgressStore::GetLong("timeActiveUser", 0), kFirstStart);
    EXPECT_EQ(first.countSessions, 1);
    // One second past the 720 s limit.
    DeviceClock::Advance(721);
    first.Tick(0.1f);
    EXPECT_TRUE(ProgressStore::GetBool("first_session_long", false));
  }
  // Cleared by hand, so that a second write of the flag could be seen.
  ProgressStore::SetBool("first_session_long", false);
  AnalyticEvents second;
  second.Start();
  EXPECT_EQ(ProgressStore::GetInt("countUserSession", 0), 2);
  // A later session must not overwrite the time of the first start.
  EXPECT_EQ(ProgressStore::GetLong("timeActiveUser", 0), kFirstStart);
  second.Tick(0.1f);  // the 720 s rule holds for the first session only
  EXPECT_FALSE(ProgressStore::GetBool("first_session_long", false));
}

TEST_F(AnalyticEventsTest, RewardedCountersDependOnActiveTime) {
  AnalyticEvents events;
  events.Start();
  events.Ad("Rew", 1, "rew_x2_pve");
  events.Ad("Rew", 0, "rew_x2_pve");  // shown only: no count
  events.Ad("Int", 1, "int_loc_end");
  EXPECT_EQ(ProgressStore::GetInt("AdjustCountRew", 0), 1);
  EXPECT_EQ(ProgressStore::GetInt("AppsflyerCountRew_new", 0), 1);
  // 259200 s is three full days. From here the Adjust counter stands still while the Appsflyer
  // counter goes on.
  DeviceClock::Advance(259200);  // day 4
  events.Ad("Rew", 1, "rew_check_point");
  EXPECT_EQ(ProgressStore::GetInt("AdjustCountRew", 0), 1);
  EXPECT_EQ(ProgressStore::GetInt("AppsflyerCountRew_new", 0), 2);
  EXPECT_EQ(events.placement, "rew_check_point");
}

TEST_F(AnalyticEventsTest, DailyModeAndMultiplayerAttributionFlags) {
  AnalyticEvents events;
  events.Start();
  DeviceClock::Advance(86400);
  // One day after the first start, a Cargo start leaves AdjustDM unset, while opening PvP still
  // sets AdjustMP.
  events.Special("Cargo", "start");
  EXPECT_FALSE(ProgressStore::GetBool("AdjustDM", false));
  events.PvP("", "PvP_open");
  EXPECT_TRUE(ProgressStore::GetBool("AdjustMP", false));
}

}  // namespace

namespace {

// Every hook leaves one line in the local record, amounts as numbers.
TEST_F(AnalyticEventsTest, EachHookLeavesOneLineInTheLocalRecord) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dustline-analytic-events-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  LocalAnalyticsConfig config;
  config.dataDirectory = dir.string();
  auto record = std::make_shared<LocalAnalytics>(config);
  Analytics::Install(record);
  FBController social;
  AnalyticEvents events;
  events.Coins(120, "shop_small");
  events.Location("Location_3_9", "finish", 4);
  events.Hard_Pack("Gold_1", 500, "shop", 0.99f, "USD", "T-1");
  events.Offer("Starter", "hub", 1.99f, "USD", "T-2");
  events.Ad("Rew", 1, "rew_x2_pve");
  events.isTest = true;
  events.IAP("T-3", 0.99f, "qz_begin", "USD");
  EXPECT_TRUE(social.lastParams.empty());  // a test build forwards no purchase
  events.isTest = false;
  events.IAP("T-4", 0.99f, "qz_begin", "USD");
  EXPECT_EQ(social.lastParams.at("Product"), "qz_begin");
  // Waits until the record has finished writing, so the file read below is complete.
  record->WaitIdle();
  Analytics::Uninstall();

  std::vector<nlohmann::json> lines;
  std::ifstream in(dir / LocalAnalytics::kFileName);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Removed before the checks, because a failed assert would leave the test early and the
  // directory behind.
  std::filesystem::remove_all(dir);
  // Coins, Location, Hard_Pack, Offer and Ad give one line each; neither IAP call adds one.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["event"], "Coins");
  // The value is compared as a number: a line holding the text "120" would not be equal.
  EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"Value", 120}, {"Gained", "shop_small"}}));
  EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"Number", "027"}, {"Status", "finish"}, {"loc_number", "027"},
                                                {"Value", 4}}));
  EXPECT_EQ(lines[2]["event"], "HardGold_1");
  EXPECT_EQ(lines[2]["params"]["Hard_Value"], 500);
  EXPECT_EQ(lines[3]["event"], "Offer_Starter");
  EXPECT_EQ(lines[4]["params"]["Status"], 1);
  // The purchase's transaction stays out of the record.
  for (const auto& line : lines) EXPECT_EQ(line.dump().find("T-"), std::string::npos) << line.dump();
}

TEST(AnalyticRandomStringTest, DrawsLettersAndDigitsOfTheAskedLength) {
  const std::string s = AnalyticEvents::GenRandomString(40);
  EXPECT_EQ(s.size(), 40u);
  // The cast is needed because isalnum is undefined for negative values, which a plain char may
  // hold.
  for (char c : s) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
  EXPECT_EQ(AnalyticEvents::GenRandomString(0), "");
}

}  // namespace
