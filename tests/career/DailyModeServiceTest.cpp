// The daily modes service on a set clock: the first start, the day change and
// its limits, the rotation, progress and the reward, the stored text, and the
// countdown text.

#include "career/DailyModeController.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/storage.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int64_t kNow = 1714554000;  // 2024-05-01 09:00:00

std::shared_ptr<DailyModeData> Mode(const std::string& id, int tickets, int progressMax,
                                    const std::string& car = "") {
  auto m = std::make_shared<DailyModeData>();
  m->Id = id;
  m->displayName = id + "_name";
  m->ticketsAdd = tickets;
  m->progressMax = progressMax;
  if (!car.empty()) {
    auto item = std::make_shared<CrateData_Item>();
    item->carOffline = car;
    m->rewardList.push_back(item);
  }
  return m;
}

class DailyModeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kNow);
    clock = std::make_unique<GameClock>();
    clock->InitLocal();
    modes = {Mode("dm_a", 3, 10), Mode("dm_b", 2, 10, "TestCar"), Mode("dm_c", 1, 3)};
    Fresh();
  }
  void TearDown() override {
    service.reset();
    clock.reset();
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  // A new copy of the service (the next hub visit), loaded.
  DailyModeController& Fresh() {
    service = std::make_unique<DailyModeController>();
    service->dailyModes.assign(modes.begin(), modes.end());
    DailyModeController::instance = service.get();
    service->LoadData();
    return *service;
  }
  std::string Today() { return service->TodayData() ? service->TodayData()->Id : "none"; }
  void StoreStamp(int64_t stamp) {
    ProgressStore::SetLong(DailyModeController::kTimeStamp, stamp);
    ProgressStore::Save();
  }

  ScopedDeviceStorage storage;
  std::unique_ptr<GameClock> clock;
  std::vector<std::shared_ptr<DailyModeData>> modes;
  std::unique_ptr<DailyModeController> service;
};

TEST_F(DailyModeServiceTest, FirstStartTakesTheFirstModeAndStoresEveryRecord) {
  EXPECT_EQ(Today(), "dm_a");
  EXPECT_EQ(service->tickets, 3);
  EXPECT_EQ(ProgressStore::GetLong(DailyModeController::kTimeStamp), kNow + 86400);
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kProgress), "dm_a,0,False dm_b,0,False dm_c,0,False");
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kCurrent), "dm_a");
  EXPECT_EQ(ProgressStore::GetInt(DailyModeController::kTickets), 3);
  EXPECT_EQ(service->GetNextDailyModeInfo()->dailyModeData->Id, "dm_b");
  // The next visit the same day changes nothing.
  Fresh();
  EXPECT_EQ(Today(), "dm_a");
  EXPECT_EQ(ProgressStore::GetLong(DailyModeController::kTimeStamp), kNow + 86400);
}

TEST_F(DailyModeServiceTest, TheDayChangesOnlyOutsideItsWindow) {
  struct Case {
    int64_t stampFromNow;
    bool changes;
  } cases[] = {{100000, false}, {100001, true}, {0, true}, {-5, true}, {1, false}, {-kNow, true}};
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    Fresh();
    service->tickets = 0;
    ProgressStore::SetInt(DailyModeController::kTickets, 0);
    StoreStamp(kNow + c.stampFromNow);
    Fresh();
    EXPECT_EQ(Today(), c.changes ? "dm_b" : "dm_a") << c.stampFromNow;
    // The tickets are set from the mode being left, not added.
    EXPECT_EQ(service->tickets, c.changes ? 3 : 0) << c.stampFromNow;
    EXPECT_EQ(ProgressStore::GetLong(DailyModeController::kTimeStamp), c.changes ? kNow + 86400 : kNow + c.stampFromNow);
  }
}

TEST_F(DailyModeServiceTest, RotationWrapsResetsTheLeftModeAndMovesOnceAWeekAway) {
  ProgressStore::SetString(DailyModeController::kCurrent, "dm_c");
  ProgressStore::SetString(DailyModeController::kProgress, "dm_a,4,False dm_b,10,True dm_c,2,False");
  StoreStamp(kNow);
  Fresh();
  EXPECT_EQ(Today(), "dm_a");
  EXPECT_EQ(service->tickets, 1);  // dm_c's
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kProgress), "dm_a,4,False dm_b,10,True dm_c,0,False");
  // A week later: one step, not seven.
  DeviceClock::Advance(7 * 86400);
  clock->now.secondsSinceYearOne += 7 * 86400;
  Fresh();
  EXPECT_EQ(Today(), "dm_b");
}

TEST_F(DailyModeServiceTest, StoredTextsAreReadWithoutTrust) {
  // A vanished mode drops out, an unreadable count reads 0, a count above the
  // target is capped, flags read in any case, a missing mode is appended and an
  // unknown today falls back to the first mode.
  ProgressStore::SetString(DailyModeController::kProgress, "gone,5,True dm_c,x,TRUE dm_a,99,true  bad");
  ProgressStore::SetString(DailyModeController::kCurrent, "gone");
  StoreStamp(kNow + 3600);
  Fresh();
  EXPECT_EQ(Today(), "dm_a");
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kProgress), " dm_c,0,True dm_a,10,True dm_b,0,False");
  Fresh();
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kProgress), "dm_c,0,True dm_a,10,True dm_b,0,False");
  EXPECT_EQ(service->GetDailyModeID("dm_b"), 1);
  EXPECT_EQ(service->GetDailyModeID("nope"), 0);
}

TEST_F(DailyModeServiceTest, ProgressIsCappedAndTheRewardPaysOnceAtTheTarget) {
  ProgressStore::SetString(DailyModeController::kCurrent, "dm_b");
  ProgressStore::SetString(DailyModeController::kProgress, "dm_a,0,False dm_b,9,False dm_c,0,False");
  StoreStamp(kNow + 3600);
  Fresh();
  service->GetRewards();  // below the target
  EXPECT_FALSE(ProgressStore::GetBool("TestCar", false));
  service->AddProgress(5);
  EXPECT_EQ(service->Today()->progress, 10);
  service->AddProgress(0);
  EXPECT_EQ(ProgressStore::GetString(DailyModeController::kProgress), "dm_a,0,False dm_b,10,False dm_c,0,False");
  service->GetRewards();
  EXPECT_TRUE(ProgressStore::GetBool("TestCar", false));
  EXPECT_TRUE(service->Today()->isReceived);
  // A second take pays nothing more.
  ProgressStore::SetBool("TestCar", false);
  service->GetRewards();
  EXPECT_FALSE(ProgressStore::GetBool("TestCar", false));
  // ...but a received car that is not owned comes back at the next load.
  Fresh();
  EXPECT_TRUE(ProgressStore::GetBool("TestCar", false));
}

TEST_F(DailyModeServiceTest, NoModesStoresNothingAndRefusesPlay) {
  modes.clear();
  ProgressStore::DeleteAll();
  Fresh();
  EXPECT_EQ(service->TodayData(), nullptr);
  EXPECT_EQ(service->GetNextDailyModeInfo(), nullptr);
  EXPECT_FALSE(ProgressStore::HasKey(DailyModeController::kCurrent));
  EXPECT_FALSE(ProgressStore::HasKey(DailyModeController::kProgress));
}

TEST_F(DailyModeServiceTest, TimerTextWritesDaysHoursMinutesSeconds) {
  EXPECT_EQ(DailyModeController::FormatTimer(86400 + 2 * 3600 + 3 * 60 + 4), "01:02:03:04");
  EXPECT_EQ(DailyModeController::FormatTimer(12 * 86400 + 5), "12:00:00:05");
  EXPECT_EQ(DailyModeController::FormatTimer(123 * 86400), "123:00:00:00");
  EXPECT_EQ(DailyModeController::FormatTimer(0), "00:00:00:00");
  EXPECT_EQ(DailyModeController::FormatTimer(-3661), "00:00:00:00");
  // The countdown re-reads the stamp and shows zeros after the change time until the next load.
  StoreStamp(kNow - 10);
  EXPECT_EQ(service->GetTimerAsString(), "00:00:00:00");
}

}  // namespace
