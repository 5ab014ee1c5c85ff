/*
 * Exercises the timed assembly of cars, one after another, and the text record that keeps it. The
 * record reads car id, state, end time and reminder time, split by slashes. State runs from 0,
 * idle, through 1, assembling, and 2, ready, to 3, the pause after collecting, and then back to 0
 * for the next car. The first fixture covers loading and merging records without a game clock; the
 * second steps a fixed clock through crafting, skips and waits.
 */
#include "garage/CarTimeController.h"

#include "core/stores/ProgressStore.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class CarTimeTest : public ::testing::Test {
 protected:
  // A car's id is its position in this list, so CarC is 2.
  void SetUp() override { assembly.cars = {"CarA", "CarB", "CarC"}; }
  ScopedDeviceStorage storage;
  CarTimeController assembly;
};

// The car id is compared first and the state second: "1/1/500/0" beats "0/3/9/9" despite its lower
// state, and "1/2/0/0" beats "1/1/7/0". An empty or malformed text leaves the stored record alone.
TEST_F(CarTimeTest, LoadKeepsWhicheverRecordIsFurtherAlong) {
  struct Case {
    const char* stored;
    const char* given;
    const char* result;
  };
  for (const Case& c : {Case{"0/0/0/0", "", "0/0/0/0"}, Case{"1/1/500/0", "0/3/9/9", "1/1/500/0"},
                        Case{"1/1/500/0", "1/2/0/0", "1/2/0/0"}, Case{"1/2/0/0", "1/1/7/0", "1/2/0/0"},
                        Case{"0/0/0/0", "2/1/40/3", "2/1/40/3"}, Case{"0/0/0/0", "ab", "0/0/0/0"}}) {
    ProgressStore::SetString("carTime", c.stored);
    assembly.Load(c.given);
    EXPECT_EQ(assembly.GetAllInfoAsString(), c.result) << c.stored << " + " << c.given;
    EXPECT_FALSE(assembly.isInit);
  }
}

TEST_F(CarTimeTest, OutsideRecordsAreBoundsChecked) {
  ProgressStore::SetString("carTime", "0/0/0/0");
  assembly.Load("7/9/x/0");
  EXPECT_EQ(assembly.carID, 0);
  EXPECT_EQ(assembly.state, 0);
  EXPECT_EQ(assembly.timeStamp, 0);
}

// CarA is already owned, so the id moves from 0 to 1. The state stays at 1, but the times 900 and
// 5 belonged to the old car and are cleared, and the result is saved.
TEST_F(CarTimeTest, AnOpenedCurrentCarMovesOnToTheNextToAssemble) {
  ProgressStore::SetBool("CarA", true);
  assembly.Load("0/1/900/5");
  EXPECT_EQ(assembly.carID, 1);
  EXPECT_EQ(assembly.state, 1);
  EXPECT_EQ(assembly.timeStamp, 0);
  EXPECT_EQ(ProgressStore::GetString("carTime", ""), "1/1/0/0");
  ProgressStore::SetBool("CarB", true);
  ProgressStore::SetBool("CarC", true);
  assembly.Load("");
  // With every car owned there is nothing left to build, which shows as an empty name.
  EXPECT_EQ(assembly.GetCarForBuild(), "");
  EXPECT_EQ(assembly.timeStamp, 0);
}

TEST_F(CarTimeTest, CarIdsByTemplateName) {
  EXPECT_EQ(assembly.GetCarID("CarC"), 2);
  // An unknown name gives 0, the same as the first car, so callers cannot tell the two apart by
  // the id.
  EXPECT_EQ(assembly.GetCarID("Other"), 0);
}

}  // namespace

// The assembly on a fixed, initialised game clock.
#include "../rewards/RewardsFixture.h"
#include "platform/engine.h"

namespace {

class CarTimeClockTest : public RewardsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, since the assembly is tested against the clock it provides.
    RewardsTest::SetUp();
    GameObject* holder = GameObject::Create("CarTimeController");
    assembly = holder->AddComponent<CarTimeController>();
    assembly->cars = {"CarA", "CarB"};
    assembly->Load("");
    assembly->numSkipCraft = 0;
  }
  int64_t Now() const { return clock->NowUnix(); }
  EngineWorld world;
  CarTimeController* assembly = nullptr;
};

// The cases are a field that is no number, a car outside the two listed, an unknown state, too few
// fields, too many, and a negative car. Some, such as "9/0/0/0", would rank above the stored
// record if they were let in.
TEST_F(CarTimeClockTest, ARecordThatIsNotExactlyFourFieldsOfThisGameIsRejectedWhole) {
  for (const char* bad : {"0/1/x/0", "9/0/0/0", "0/7/0/0", "1/2/3", "1/2/3/4/5", "-1/0/0/0"}) {
    ProgressStore::SetString("carTime", "1/0/0/0");
    assembly->Load(bad);
    EXPECT_EQ(assembly->GetAllInfoAsString(), "1/0/0/0") << bad;
  }
}

TEST_F(CarTimeClockTest, ThreeSkipsTakeFiveThousandFourHundredSecondsAndLockForADay) {
  assembly->StartCraft();
  EXPECT_EQ(assembly->GetTimerAsString(), "03:00:00");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(assembly->isCanSkipCraft()) << i;
    assembly->SkipTime(1800);
  }
  // Assembly takes 10800 seconds and three skips of 1800 remove 5400, leaving an hour and a half.
  // The third skip also starts the one-day lock.
  EXPECT_EQ(assembly->timeStamp, Now() + 10800 - 5400);
  EXPECT_EQ(assembly->state, 1);
  EXPECT_FALSE(assembly->isCanSkipCraft());
  EXPECT_EQ(ProgressStore::GetLong("timeStampWaitSkipCraft", 0), Now() + 86400);
  // One second short of the day the lock still holds; at exactly 86400 CheckState lifts it and
  // resets the skip count.
  Advance(86399);
  assembly->CheckState();
  EXPECT_FALSE(assembly->isCanSkipCraft());
  Advance(1);
  assembly->CheckState();
  EXPECT_TRUE(assembly->isCanSkipCraft());
  EXPECT_EQ(ProgressStore::GetInt("numSkipCraft", -1), 0);
}

TEST_F(CarTimeClockTest, AssemblyReadyCollectedPausedAndIdleAgain) {
  assembly->StartCraft();
  // With 1000 seconds left, a skip of 1800 puts the end 800 seconds in the past, so the state
  // becomes ready without a CheckState call.
  assembly->timeStamp = Now() + 1000;
  assembly->SkipTime(1800);  // into the past: ready at once
  EXPECT_EQ(assembly->state, 2);
  EXPECT_EQ(assembly->GetTimerAsString(), "00:00:00");
  // Collecting stores the car as owned, moves on to the next id and starts a pause of 24 hours.
  assembly->GetCar();
  EXPECT_TRUE(ProgressStore::GetBool("CarA", false));
  EXPECT_EQ(assembly->carID, 1);
  EXPECT_EQ(assembly->state, 3);
  EXPECT_EQ(assembly->GetTimerAsString(), "24:00:00");
  Advance(86400);
  assembly->CheckState();
  EXPECT_EQ(assembly->state, 0);
  EXPECT_EQ(assembly->timeStampRemind, 0);
  assembly->CheckState();  // the reminder was due at once and re-arms
  EXPECT_EQ(assembly->timeStampRemind, Now() + 86400);
  assembly->StartRemind();
  EXPECT_EQ(ProgressStore::GetString("carTime", ""), "1/0/0/" + std::to_string(Now() + 86400));
}

// Until the clock is initialised each call leaves the record as it was, and the refused skip is
// not counted.
TEST_F(CarTimeClockTest, NothingStartsBeforeTheGameClockRuns) {
  clock->isInitialized = false;
  assembly->StartCraft();
  assembly->SkipTime(1800);
  assembly->GetCar();
  EXPECT_EQ(assembly->GetAllInfoAsString(), "0/0/0/0");
  EXPECT_EQ(assembly->numSkipCraft, 0);
  EXPECT_FALSE(ProgressStore::GetBool("CarA", false));
}

}  // namespace
