/*
 * Follows the daily reward calendar through loading, claiming and an empty list of days. LoadData
 * prepares the day index and the time stamp, IsAvailable tells whether that stamp has been
 * reached, and SetNextReward moves to the next day and stamps a new time. The fixture's fixed
 * clock, moved by Advance, makes the stamps exact.
 */
#include "rewards/DRController.h"

#include "RewardsFixture.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "rewards/TimerText.h"
#include "rewards/UI_DR.h"
#include "platform/log.h"

namespace {

class DRControllerTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    dr = std::make_unique<DRController>();
    // Seven days make 0 to 6 the valid indexes, which the wrap and out-of-range tests rely on.
    for (int i = 0; i < 7; ++i) dr->rewardList.push_back(std::make_shared<CrateData_Item>());
  }
  void TearDown() override {
    // Destroyed here because a member would otherwise outlive the base fixture's TearDown.
    dr.reset();
    RewardsTest::TearDown();
  }
  std::unique_ptr<DRController> dr;
};

TEST_F(DRControllerTest, NewPlayerIsDueAtOnceButTheWindowWaitsForTheMenu) {
  UI_Garage_controller hub;
  dr->LoadData();
  EXPECT_TRUE(dr->isNew);
  EXPECT_TRUE(dr->isLoaded);
  EXPECT_TRUE(dr->IsAvailable());
  EXPECT_FALSE(dr->windowOpen);
  // A new player's stamp is the current time, which already counts as due.
  EXPECT_EQ(ProgressStore::GetLong("dailyRewardTimeStamp", 0), kNow);
  dr->OnMenuLoaded();
  EXPECT_TRUE(dr->windowOpen);
  EXPECT_FALSE(dr->isNew);
}

TEST_F(DRControllerTest, ReturningPlayerSeesTheWindowWhenDue) {
  UI_Garage_controller hub;
  ProgressStore::SetInt("rewardCurr", 2);
  ProgressStore::SetLong("dailyRewardTimeStamp", kNow - 10);
  dr->rewardCurr = 2;
  dr->LoadData();
  EXPECT_FALSE(dr->isNew);
  EXPECT_TRUE(dr->windowOpen);
}

TEST_F(DRControllerTest, ClaimsMoveOneDayAndWrapAfterTheLast) {
  dr->rewardCurr = 6;
  dr->SetNextReward();
  EXPECT_EQ(dr->rewardCurr, 0);
  EXPECT_EQ(ProgressStore::GetInt("rewardCurr", -1), 0);
  EXPECT_EQ(dr->dailyRewardTimeStamp, kNow + 86400);
  EXPECT_FALSE(dr->IsAvailable());
  Advance(10 * 86400);  // ten days away: only the next day is claimable
  EXPECT_TRUE(dr->IsAvailable());
  dr->SetNextReward();
  EXPECT_EQ(dr->rewardCurr, 1);
  // The next day counts from the moment of the claim, not from the old stamp, so missed days are
  // not made up.
  EXPECT_EQ(dr->dailyRewardTimeStamp, kNow + 10 * 86400 + 86400);
}

TEST_F(DRControllerTest, IndexFromAnotherDeviceOutsideTheCalendarStartsOver) {
  dr->rewardCurr = 40;
  dr->LoadData();
  EXPECT_EQ(dr->rewardCurr, 0);
}

TEST(TimerTextTest, FieldsHaveTwoDigitsAndZeroOrLessReadsDoubleZero) {
  EXPECT_EQ(TimerText::DaysHoursMinutesSeconds(23 * 3600 + 59 * 60 + 59), "00:23:59:59");
  EXPECT_EQ(TimerText::DaysHoursMinutesSeconds(-30), "00:00:00:00");
  // Two digits is a minimum width: 7 is padded to 07, but 125 is kept whole.
  EXPECT_EQ(TimerText::Join({125, 7}), "125:07");
  EXPECT_EQ(TimerText::Join({0, 10}), "00:10");
}

TEST(DRControllerEmptyTest, ACalendarWithoutDaysShowsNoDayAndClaimsNothing) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  LogCapture log;
  DRController* calendar = GameObject::Create("DRController")->AddComponent<DRController>();
  EXPECT_TRUE(log.Contains("the calendar has no days", LogLevel::Error));
  calendar->LoadData();
  // Taken after LoadData, which may set the stamp itself, so that any later change comes from the
  // claim clicks.
  const int64_t stamp = calendar->dailyRewardTimeStamp;
  UI_DR* window = GameObject::Create("winDailyRewards")->AddComponent<UI_DR>();
  window->Click_GetReward_Start();
  window->Click_GetReward_Finish();
  EXPECT_EQ(calendar->rewardCurr, 0);
  EXPECT_EQ(calendar->dailyRewardTimeStamp, stamp);
  EXPECT_TRUE(window->list_Rewards.empty());
}

}  // namespace
