#include "StartupFixture.h"

#include "online/ABController.h"
#include "online/AnalyticEvents.h"

#include <fstream>

namespace {

using StartupJobTest = StartupFixture;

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

// The shipped test names draw their variants from the remote settings, and the
// session's analytics events land in the record of the data directory.
TEST_F(StartupJobTest, TheShippedTestsDrawFromTheRemoteSettingsAndTheSessionIsRecorded) {
  remoteSettingsFile = std::string(DUSTLINE_TEST_FIXTURES) + "/remote_ab.json";
  ASSERT_TRUE(Start(ReachabilityStatus::NetVerified, 0, [] {
    Engine::RunSeconds(1);  // the remote settings answer
    ASSERT_TRUE(ABController::instance);
    std::vector<std::string> drawn;
    for (const auto& test : ABController::instance->parallel_testsActive) drawn.push_back(test->nameTest);
    EXPECT_EQ(drawn, ABController::instance->testsName);
    EXPECT_EQ(drawn.size(), 5u);
    ASSERT_NE(ABController::instance->GetAppliedTest(ABTest_Type::WindowSingleShopCars), nullptr);
    EXPECT_NE(ProgressStore::GetString("ABTest", "").find("Test_WindowSingleShopCars/Variant_WindowSingleShopCars_Test"),
              std::string::npos);
    if (AnalyticEvents* events = AnalyticEvents::instance) events->Location("Location_1_3", "start", 0);
  }));
  std::ifstream in(dir / LocalAnalytics::kFileName);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const auto record = nlohmann::json::parse(line);
  EXPECT_EQ(record["event"], "Location");
  EXPECT_EQ(record["params"]["Number"], "003");
}

// A new player's name is drawn once: later starts (each on its own random draw)
// keep it in the store, on the screen and on the backend.
TEST_F(StartupJobTest, ThreeStartsKeepTheNameDrawnAtTheFirst) {
  seed = 11;
  const auto first = Start(ReachabilityStatus::NetVerified);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->displayName.rfind("Player_", 0), 0u) << first->displayName;
  EXPECT_EQ(storedName, first->displayName);
  EXPECT_EQ(backendName, first->displayName);
  for (uint32_t next : {22u, 33u}) {
    seed = next;
    const auto again = Start(ReachabilityStatus::NetVerified);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->playerId, first->playerId);
    EXPECT_EQ(again->displayName, first->displayName) << "seed " << next;
    EXPECT_EQ(storedName, first->displayName);
    EXPECT_EQ(backendName, first->displayName);
  }
}

// A data directory that cannot be written still shows the player's progress; the
// progress of this start is then not kept, and the save says so.
TEST_F(StartupJobTest, AReadOnlyDataDirectoryShowsTheProgressItHolds) {
  ASSERT_TRUE(Start(ReachabilityStatus::Offline, 5000));
  for (ReachabilityStatus verdict : {ReachabilityStatus::Offline, ReachabilityStatus::NetVerified}) {
    access = DeviceStorage::Access::ReadOnly;
    const auto readOnly = Start(verdict);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->money, 5000);
    EXPECT_FALSE(lastSaveKept);
  }
}

}  // namespace
