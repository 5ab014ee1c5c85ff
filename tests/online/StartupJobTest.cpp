#include "StartupFixture.h"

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

}  // namespace
