// Progress made on this device survives a newer save from another device (or a
// reinstall): the backend's version wins the check, yet nothing it lacks or
// holds out of range lowers what the device had.

#include "StartupFixture.h"

#include "career/LocationsController.h"
#include "core/MultiplayerProfileString.h"
#include "career/ProgressText.h"
#include "core/SingleProgressString.h"
#include "core/TimeStamp.h"
#include "rewards/StuffController.h"

#include <climits>

namespace {

using SaveAcrossDevicesTest = StartupFixture;
using P = MultiplayerProfileString;
using SPS = SingleProgressString;

// The device's own save as the backend got it, with `edit` applied and a
// version well above the device's: another device's newer save.
void PushNewerEditedSave(const std::function<void(P& mp, SPS& single)>& edit) {
  std::map<std::string, std::string> entries = PlayfabController::instance->BuildSaveEntries();
  P mp = P::Parse(entries["mp"]);
  SPS single = SPS::Parse(entries["single"]);
  edit(mp, single);
  entries["mp"] = mp.ToString();
  entries["single"] = single.ToString();
  entries["version"] = std::to_string(ProgressStore::GetInt("SaveVersion", 0) + 10);
  StartupFixture::WriteBackend(entries);
}

TEST_F(SaveAcrossDevicesTest, ANewerBackendSaveKeepsTheLocationsThisDeviceFinished) {
  const struct {
    const char* name;
    const char* entry;  // Location_1_1 as the newer save holds it
  } cases[] = {
      {"unfinished", "Location_1_1,False,False,1000000"},
      {"nan time", "Location_1_1,True,True,nan"},
      {"slower time", "Location_1_1,True,True,90,MiJeep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Start(ReachabilityStatus::NetVerified, 0, [&] {
      LocationsController::instance->SetLocationProgress("Location_1_1", false, true, 42, "MiJCar");
      PlayfabController::instance->SaveDataToPlayfab();
      Engine::RunSeconds(0.5);
      PushNewerEditedSave([&](P& mp, SPS&) {
        std::string locations;
        for (const std::string& entry : ProgressText::Split(mp.Text(P::Locations), ' '))
          locations += (locations.empty() ? "" : " ") +
                       (entry.rfind("Location_1_1,", 0) == 0 ? std::string(c.entry) : entry);
        mp.SetText(P::Locations, locations);
      });
    }));
    const int versionBefore = ProgressStore::GetInt("SaveVersion", 0);
    ASSERT_TRUE(Start(ReachabilityStatus::NetVerified, 0, [&] {
      EXPECT_GT(ProgressStore::GetInt("SaveVersion", 0), versionBefore);  // the backend's save won
      const auto finished = LocationsController::instance->GetLocationProgress("Location_1_1");
      ASSERT_TRUE(finished);
      EXPECT_TRUE(finished->isFinished);
      EXPECT_EQ(finished->time, 42);
      EXPECT_NE(std::find(finished->cars.begin(), finished->cars.end(), "MiJCar"), finished->cars.end());
    }));
  }
}

TEST_F(SaveAcrossDevicesTest, OutOfRangeValuesOfANewerSaveKeepTheLocalOnesAndCountersNeverFall) {
  const int64_t kStamp = 1'900'000'000;
  ASSERT_TRUE(Start(ReachabilityStatus::NetVerified, 0, [&] {
    ProgressStore::SetLong("dailyRewardTimeStamp", kStamp);
    ProgressStore::SetLong("stuff_TimeStamp_Free", kStamp + 1);
    ProgressStore::SetLong("stuff_TimeStamp_AD", kStamp);
    ProgressStore::SetInt("stuff_ItemID", 2);
    ProgressStore::SetInt("pays", 3);
    ProgressStore::SetInt("numTrail", 1);
    ProgressStore::Save();
    PlayfabController::instance->SaveDataToPlayfab();
    Engine::RunSeconds(2);  // the start-up's own pushes (the league adopting its season) land first
    PushNewerEditedSave([](P& mp, SPS& single) {
      mp.SetNumber(P::RewardTimeStamp, -1);
      single.Set(SPS::StuffTimeStampFree, std::to_string(INT64_MIN));
      single.Set(SPS::StuffItemID, "77");
      single.Set(SPS::Pays, "1");
      single.Set(SPS::NumTrail, "5");
    });
  }));
  ASSERT_TRUE(Start(ReachabilityStatus::NetVerified, 0, [&] {
    Engine::RunSeconds(1);  // the hub runs its timers over the merged values
    EXPECT_EQ(ProgressStore::GetLong("dailyRewardTimeStamp", 0), kStamp);
    EXPECT_EQ(ProgressStore::GetLong("stuff_TimeStamp_Free", 0), kStamp + 1);
    EXPECT_EQ(ProgressStore::GetInt("stuff_ItemID", -1), 2);
    EXPECT_EQ(ProgressStore::GetInt("pays", 0), 3);
    EXPECT_EQ(ProgressStore::GetInt("numTrail", 0), 5);
    ASSERT_TRUE(StuffController::instance);
    EXPECT_GT(StuffController::instance->GetTimeFreeInSec(), 0);
  }));
}

TEST(TimeStampTest, TimeLeftHoldsAtTheLimitsInsteadOfWrapping) {
  EXPECT_EQ(TimeStamp::Until(100, 40), 60);
  EXPECT_EQ(TimeStamp::Until(INT64_MIN, 1'700'000'000), INT64_MIN);
  EXPECT_EQ(TimeStamp::Until(INT64_MAX, -62'135'596'800), INT64_MAX);
  EXPECT_TRUE(TimeStamp::IsPlausible(0));
  EXPECT_TRUE(TimeStamp::IsPlausible(TimeStamp::kLatest));
  EXPECT_FALSE(TimeStamp::IsPlausible(-1));
  EXPECT_FALSE(TimeStamp::IsPlausible(TimeStamp::kLatest + 1));
}

}  // namespace
