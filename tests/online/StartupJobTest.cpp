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

}  // namespace
