/*
 * Checks how fuel tickets come back over time in the multiplayer and the single-player pool. The
 * multiplayer stamp is the moment the pool is full, so the count follows from the time left; the
 * single-player stamp is the moment of the next ticket. Catch-up on load runs once per app run,
 * and after that polling the timer text is what credits tickets. Advance moves the wall clock,
 * while Tick runs the credit lock, so tests that need both must move both.
 */
#include "rewards/FuelTicketController.h"

#include "RewardsFixture.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

#include <algorithm>

namespace {

class FuelTicketTest : public RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    fuel = std::make_unique<FuelTicketController>();
    fuel->fuel_MP_Max = 10;
    fuel->numAddFuel = 1;
  }
  void TearDown() override {
    fuel.reset();
    RewardsTest::TearDown();
  }
  std::unique_ptr<FuelTicketController> fuel;
};

TEST_F(FuelTicketTest, LoadCatchUpCreditsWholePeriodsOnly) {
  struct Case {
    int count, minutes;
    int64_t allSec;
    int expected;
  };
  // Tickets still missing are the time left divided by the period, rounded up: 1530 / 600 gives 3,
  // so 10 - 3 = 7. With 6000 seconds left the sum would be 0, but the count of 2 is kept, as
  // catch-up does not take tickets away.
  for (const Case& c : {Case{4, 10, 1530, 7},     // 2 whole periods and a begun one still to run
                        Case{2, 30, 10800, 4},    // 6 whole periods still to run
                        Case{2, 10, 6000, 2},     // nothing earned yet: no credit
                        Case{3, 10, -5, 10},      // stamp passed: the pool fills
                        Case{3, 10, 0, 10}}) {
    // Catch-up latches isSet after running, so it is cleared for each case.
    fuel->isSet = false;
    fuel->fuel_MP = c.count;
    ProgressStore::SetInt("MP_fuel", c.count);
    fuel->minuteForAddFuel = c.minutes;
    ProgressStore::SetLong("fuelTimestamp", kNow + c.allSec);
    fuel->SetFuelByTimeStamp();
    EXPECT_EQ(fuel->fuel_MP, c.expected) << c.allSec;
    EXPECT_EQ(ProgressStore::GetInt("MP_fuel", -1), c.expected) << c.allSec;
    // The stamp stays the full-refill time.
    EXPECT_EQ(fuel->timeStamp_MP, kNow + c.allSec);
  }
}

TEST_F(FuelTicketTest, CatchUpRunsOncePerAppRun) {
  fuel->fuel_MP = 0;
  fuel->minuteForAddFuel = 10;
  ProgressStore::SetLong("fuelTimestamp", kNow - 1);
  fuel->SetFuelByTimeStamp();
  EXPECT_EQ(fuel->fuel_MP, 10);
  PlayerInfo::SetCurrency(Currency::Fuel, false, 5);
  fuel->SetFuelByTimeStamp();
  // The stamp has long passed, so a second catch-up would fill the pool to 10 again; staying at 5
  // shows it was skipped.
  EXPECT_EQ(fuel->fuel_MP, 5);
}

TEST_F(FuelTicketTest, MultiplayerPollCreditsAtEachWholePeriodBehindTheLock) {
  PlayerInfo::isLoaded = true;
  fuel->minuteForAddFuel = 10;
  fuel->fuel_MP = 8;
  // 1199 seconds is one full period plus 599 seconds, hence 09:59. After 599 seconds exactly 600
  // remain, which means one ticket missing and a count of 9.
  fuel->timeStamp_MP = kNow + 2 * 600 - 1;
  EXPECT_EQ(fuel->GetTimerAsString(Currency::Fuel), "09:59");
  Advance(599);  // the remaining time is now exactly one period
  EXPECT_EQ(fuel->GetTimerAsString(Currency::Fuel), "00:00");
  EXPECT_EQ(fuel->fuel_MP, 9);
  EXPECT_EQ(fuel->timeStamp_MP, kNow + 599 + 600);
  // More polls in the same second re-arm to the same value and credit nothing.
  fuel->GetTimerAsString(Currency::Fuel);
  EXPECT_EQ(fuel->fuel_MP, 9);
  EXPECT_EQ(ProgressStore::GetLong("fuelTimestamp", 0), kNow + 599 + 600);
}

TEST_F(FuelTicketTest, MultiplayerTimerIsEmptyUntilTheProfileLoaded) {
  PlayerInfo::isLoaded = false;
  fuel->fuel_MP = 0;
  // The stamp has passed and would fill the pool, so only the unloaded profile holds the credit
  // back.
  fuel->timeStamp_MP = kNow - 10;
  EXPECT_EQ(fuel->GetTimerAsString(Currency::Fuel), "");
  EXPECT_EQ(fuel->fuel_MP, 0);
}

TEST_F(FuelTicketTest, SinglePlayerPoolCreditsEveryPassedPeriodOnce) {
  fuel->minuteForAddFuel = 10;
  fuel->fuel_Single_Max = 10;
  fuel->fuel_Single = 5;
  ProgressStore::SetInt("fuelSingle", 5);
  // Tickets fell due 1000 and 400 seconds ago, so 5 becomes 7. The next one is set a full period
  // from now, not at the 200 seconds left of the running one.
  fuel->timeStamp_Single = kNow - 1000;  // the stamp and the period after it have passed
  EXPECT_EQ(fuel->GetTimerAsString(Currency::FuelSingle), "00:00");
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle", 0), 7);
  EXPECT_EQ(fuel->timeStamp_Single, kNow + 600);
  // The re-armed timer reads as exactly one period this second: no second credit.
  for (int i = 0; i < 5; ++i) fuel->GetTimerAsString(Currency::FuelSingle);
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle", 0), 7);
  Advance(1);
  EXPECT_EQ(fuel->GetTimerAsString(Currency::FuelSingle), "09:59");
  // A pool one short whose stamp passed long ago gets the one ticket at once.
  fuel->fuel_Single = 9;
  fuel->timeStamp_Single = kNow - 100000;
  fuel->GetTimerAsString(Currency::FuelSingle);
  EXPECT_EQ(fuel->fuel_Single, 10);
}

TEST_F(FuelTicketTest, MultiplayerPollCreditsWhatIsOwedEvenWhenBoundariesPassedUnseen) {
  PlayerInfo::isLoaded = true;
  fuel->minuteForAddFuel = 10;
  struct Case {
    const char* what;
    int count;
    int64_t rem;
    int unseen;  // seconds that pass before the poll
    int expected;
  };
  // In the second case 3600 - 1200 leaves 2400 seconds, or 4 periods, so 10 - 4 = 6. In the last,
  // 3599 still rounds up to 6 missing tickets and the count stays 4.
  for (const Case& c : {Case{"catch-up arithmetic", 4, 1530, 0, 7}, Case{"two periods passed unseen", 4, 3600, 1200, 6},
                        Case{"stamp passed: full", 4, -5, 0, 10}, Case{"nothing owed yet", 4, 3599, 0, 4}}) {
    // Frees the credit lock, so that a credit in one case cannot block the next.
    fuel->isCanAdd = true;
    fuel->fuel_MP = c.count;
    fuel->timeStamp_MP = kNow + c.rem;
    Advance(c.unseen);
    fuel->GetTimerAsString(Currency::Fuel);
    EXPECT_EQ(fuel->fuel_MP, c.expected) << c.what;
    // Winds the clock back, since the next case's stamp is built from kNow.
    Advance(-c.unseen);
  }
}

TEST_F(FuelTicketTest, MultiplayerBoundaryUnderTheLockIsCreditedOnceTheLockIsFree) {
  PlayerInfo::isLoaded = true;
  fuel->minuteForAddFuel = 10;
  fuel->fuel_MP = 8;
  fuel->timeStamp_MP = kNow + 1200;
  fuel->SetupCanAdd();
  Advance(600);  // one ticket due while the lock is held
  EXPECT_EQ(fuel->GetTimerAsString(Currency::Fuel), "00:00");
  EXPECT_EQ(fuel->fuel_MP, 8);
  // Four seconds of frames outlast the lock. The wall clock then stands at 603 seconds, leaving
  // 597 of the 1200, so still one ticket is missing and the count becomes 9.
  for (int i = 0; i < 4 * 60; ++i) fuel->Tick(1.0f / 60.0f);
  Advance(3);
  fuel->GetTimerAsString(Currency::Fuel);
  EXPECT_EQ(fuel->fuel_MP, 9);
  fuel->GetTimerAsString(Currency::Fuel);
  EXPECT_EQ(fuel->fuel_MP, 9);
}

TEST_F(FuelTicketTest, SinglePlayerCatchUpRunsOnceAfterTheSaveTextSetTheCount) {
  fuel->minuteForAddFuel = 10;
  fuel->fuel_Single = 6;
  fuel->timeStamp_Single = kNow - 700;
  fuel->CatchUpSingle();
  EXPECT_EQ(fuel->fuel_Single, 8);
  EXPECT_EQ(fuel->timeStamp_Single, kNow + 600);
  fuel->fuel_Single = 6;
  fuel->timeStamp_Single = kNow - 700;
  // Count and stamp are put back to the same values as before, so staying at 6 can only come from
  // the once-per-run rule.
  fuel->CatchUpSingle();  // a second profile load in the same app run
  EXPECT_EQ(fuel->fuel_Single, 6);
}

TEST_F(FuelTicketTest, APeriodUnderAMinuteCreditsNothingAndLogsOnce) {
  PlayerInfo::isLoaded = true;
  // A period of zero cannot be divided by. Both stamps have passed, so without the check the pools
  // would be credited, and the four calls below must share a single log line.
  fuel->minuteForAddFuel = 0;
  fuel->fuel_MP = 3;
  fuel->fuel_Single = 3;
  fuel->timeStamp_MP = kNow - 10;
  fuel->timeStamp_Single = kNow - 10;
  LogCapture log;
  fuel->SetFuelByTimeStamp();
  fuel->GetTimerAsString(Currency::Fuel);
  fuel->GetTimerAsString(Currency::FuelSingle);
  fuel->CatchUpSingle();
  EXPECT_EQ(fuel->fuel_MP, 3);
  EXPECT_EQ(fuel->fuel_Single, 3);
  const auto lines = std::count_if(log.Lines().begin(), log.Lines().end(),
                                   [](const LogCapture::Line& l) { return l.text.find("minuteForAddFuel") != std::string::npos; });
  EXPECT_EQ(lines, 1);
}

TEST_F(FuelTicketTest, HubLabelShowsCountMaximumAndTimer) {
  fuel->minuteForAddFuel = 10;
  fuel->fuel_Single = 3;
  // 252 seconds is 4 minutes and 12 seconds; the "+1" matches numAddFuel.
  fuel->timeStamp_Single = kNow + 252;
  EXPECT_EQ(fuel->HubLabel(Currency::FuelSingle), "3/10 +1 (04:12)");
  fuel->fuel_Single = 10;
  EXPECT_EQ(fuel->HubLabel(Currency::FuelSingle), "10/10");
  fuel->isOnOffline = false;
  EXPECT_EQ(fuel->HubLabel(Currency::FuelSingle), "");
}

TEST_F(FuelTicketTest, ClockFallsBackToDeviceTimeWithoutAnInitialisedGameClock) {
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow);
  clock->now.secondsSinceYearOne += 500;
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow + 500);
  // The result is the target minus the current time, so a moment already passed is negative: 400 -
  // 500 = -100.
  EXPECT_EQ(fuel->GetTimeInSec(kNow + 400), -100);
  clock.reset();
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow);
}

TEST_F(FuelTicketTest, CreditLockFreesAfterThreeSeconds) {
  fuel->SetupCanAdd();
  EXPECT_FALSE(fuel->isCanAdd);
  // 170 frames are about 2.83 seconds and 190 about 3.17. Keeping clear of exactly 180 avoids
  // depending on float rounding.
  for (int i = 0; i < 170; ++i) fuel->Tick(1.0f / 60.0f);
  EXPECT_FALSE(fuel->isCanAdd);
  for (int i = 0; i < 20; ++i) fuel->Tick(1.0f / 60.0f);
  EXPECT_TRUE(fuel->isCanAdd);
}

TEST_F(FuelTicketTest, LaterCopyDoesNotReplaceTheFirst) {
  FuelTicketController copy;
  EXPECT_TRUE(copy.destroyed);
  EXPECT_EQ(FuelTicketController::instance, fuel.get());
}

}  // namespace
