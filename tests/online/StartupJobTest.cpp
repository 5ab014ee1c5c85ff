#include "online/StartupJob.h"

#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/backend/LocalBackend.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_services/LocalGameServices.h"
#include "platform/reachability/LocalReachability.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Two starts of the game on one data directory: the device storage file and
// the backend's database both live there, as with `scripts/run`.
struct StartupJobTest : ::testing::Test {
  // One directory per test: ctest runs the tests of this program in parallel processes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("dustline_startup_job_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Device::SetDataDirectory(dir.string());
  }
  void TearDown() override {
    Device::Reset();
    std::filesystem::remove_all(dir);
  }

  // What the store and the backend hold as the player's name after the last start.
  std::string storedName, backendName;

  bool lastSaveKept = true;

  std::optional<StartupReport> Start(ReachabilityStatus verdict, int earn = 0, uint32_t seed = 0,
                                     DeviceStorage::Access access = DeviceStorage::Access::ReadWrite) {
    EngineWorld world;
    // Each start of the game draws on its own seed, as the executable does.
    Random::InitState(seed);
    DeviceStorage storage((dir / "storage.db").string(), access);
    DeviceStorage::SetCurrent(&storage);
    LocalBackendConfig backendConfig;
    backendConfig.dataDirectory = dir.string();
    Backend::Install(std::make_shared<LocalBackend>(backendConfig));
    GameServices::Install(std::make_shared<LocalGameServices>());
    LocalReachabilityConfig reach;
    reach.verdict = verdict;
    Reachability::Install(std::make_shared<LocalReachability>(reach));
    std::string error;
    auto report = StartupJob::Run(20, error);
    EXPECT_TRUE(report) << error;
    if (report && earn > 0) {
      // A run banks money and the save road pushes it.
      ProgressStore::SetInt("money", ProgressStore::GetInt("money", 0) + earn);
      ProgressStore::Save();
      PlayfabController::instance->SaveDataToPlayfab();
      Engine::RunSeconds(0.5);
    }
    storedName = ProgressStore::GetString("username", "");
    backendName.clear();
    if (report && !report->playerId.empty()) {
      Backend::Get().GetPlayerCombinedInfo(
          report->playerId, CombinedInfoRequest{},
          [this](const CombinedInfo& info) { backendName = info.account.displayName; }, [](const ServiceError&) {});
      Engine::RunSeconds(0.2);
    }
    lastSaveKept = storage.Save();
    Engine::Shutdown();
    DeviceStorage::SetCurrent(nullptr);
    PlayerInfo::Reset();
    DataForCloudSaveController::Reset();
    return report;
  }
};

TEST_F(StartupJobTest, TheSecondStartFindsTheSameAccountAndTheBankedMoney) {
  const auto first = Start(ReachabilityStatus::NetVerified, 300);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->loggedIn);
  EXPECT_FALSE(first->playerId.empty());
  EXPECT_FALSE(first->lang.empty());

  const auto second = Start(ReachabilityStatus::NetVerified);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->loggedIn);
  EXPECT_TRUE(second->inStep);
  EXPECT_EQ(second->playerId, first->playerId);
  EXPECT_EQ(second->money, 300);
  EXPECT_NE(StartupJob::Format(*second).find(first->playerId), std::string::npos);
}

TEST_F(StartupJobTest, AnOfflineStartStillReachesTheMenuOnLocalData) {
  const auto report = Start(ReachabilityStatus::Offline, 50);
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->loggedIn);
  EXPECT_FALSE(report->internet);
  // The offline progress is pushed at the next start with internet.
  const auto online = Start(ReachabilityStatus::NetVerified);
  ASSERT_TRUE(online);
  EXPECT_TRUE(online->loggedIn);
  EXPECT_EQ(online->money, 50);
}

// A new player's name is drawn once: later starts (each on its own random draw)
// keep it in the store, on the screen and on the backend.
TEST_F(StartupJobTest, ThreeStartsKeepTheNameDrawnAtTheFirst) {
  const auto first = Start(ReachabilityStatus::NetVerified, 0, 11);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->displayName.rfind("Player_", 0), 0u) << first->displayName;
  EXPECT_EQ(storedName, first->displayName);
  EXPECT_EQ(backendName, first->displayName);
  for (uint32_t seed : {22u, 33u}) {
    const auto again = Start(ReachabilityStatus::NetVerified, 0, seed);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->playerId, first->playerId);
    EXPECT_EQ(again->displayName, first->displayName) << "seed " << seed;
    EXPECT_EQ(storedName, first->displayName);
    EXPECT_EQ(backendName, first->displayName);
  }
}

// A data directory that cannot be written still shows the player's progress; the
// progress of this start is then not kept, and the save says so.
TEST_F(StartupJobTest, AReadOnlyDataDirectoryShowsTheProgressItHolds) {
  ASSERT_TRUE(Start(ReachabilityStatus::Offline, 5000));
  for (ReachabilityStatus verdict : {ReachabilityStatus::Offline, ReachabilityStatus::NetVerified}) {
    const auto readOnly = Start(verdict, 0, 0, DeviceStorage::Access::ReadOnly);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->money, 5000);
    EXPECT_FALSE(lastSaveKept);
  }
}

}  // namespace
