#include "rewards/FuelTicketController.h"

#include "RewardsFixture.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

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
  for (const Case& c : {Case{4, 10, 1530, 7},     // 2 whole periods and a begun one still to run
                        Case{2, 30, 10800, 4},    // 6 whole periods still to run
                        Case{2, 10, 6000, 2},     // nothing earned yet: no credit
                        Case{3, 10, -5, 10},      // stamp passed: the pool fills
                        Case{3, 10, 0, 10}}) {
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
  EXPECT_EQ(fuel->fuel_MP, 5);
}

TEST_F(FuelTicketTest, MultiplayerPollCreditsAtEachWholePeriodBehindTheLock) {
  PlayerInfo::isLoaded = true;
  fuel->minuteForAddFuel = 10;
  fuel->fuel_MP = 8;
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
  fuel->timeStamp_MP = kNow - 10;
  EXPECT_EQ(fuel->GetTimerAsString(Currency::Fuel), "");
  EXPECT_EQ(fuel->fuel_MP, 0);
}

TEST_F(FuelTicketTest, SinglePlayerPoolCreditsOncePerEndedPeriod) {
  fuel->minuteForAddFuel = 10;
  fuel->fuel_Single_Max = 10;
  fuel->fuel_Single = 5;
  ProgressStore::SetInt("fuelSingle", 5);
  fuel->timeStamp_Single = kNow - 1000;  // the stamp has long passed
  EXPECT_EQ(fuel->GetTimerAsString(Currency::FuelSingle), "00:00");
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle", 0), 6);
  EXPECT_EQ(fuel->timeStamp_Single, kNow + 600);
  // The re-armed timer reads as exactly one period this second: no second credit.
  for (int i = 0; i < 5; ++i) fuel->GetTimerAsString(Currency::FuelSingle);
  EXPECT_EQ(ProgressStore::GetInt("fuelSingle", 0), 6);
  Advance(1);
  EXPECT_EQ(fuel->GetTimerAsString(Currency::FuelSingle), "09:59");
}

TEST_F(FuelTicketTest, ClockFallsBackToDeviceTimeWithoutAnInitialisedGameClock) {
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow);
  clock->now.secondsSinceYearOne += 500;
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow + 500);
  EXPECT_EQ(fuel->GetTimeInSec(kNow + 400), -100);
  clock.reset();
  EXPECT_EQ(fuel->GetTimestampDefault(), kNow);
}

TEST_F(FuelTicketTest, CreditLockFreesAfterThreeSeconds) {
  fuel->SetupCanAdd();
  EXPECT_FALSE(fuel->isCanAdd);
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
