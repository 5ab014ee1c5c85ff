/*
 * Checks how GameClock gets its time from the installed WorldClock service and what it does when
 * that fails. Start sends the request, and the answer reaches the clock only when the main thread
 * queue is drained, which Settle does. After three failed attempts the clock starts from the
 * device time and keeps the error. The device time is fixed, so the resulting instants can be
 * compared exactly.
 */
#include "rewards/GameClock.h"

#include "platform/device.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/world_clock/LocalWorldClock.h"

#include <gtest/gtest.h>

namespace {

class GameClockServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count of failed requests is static and would carry over from one test to the next.
    GameClock::ResetRun();
    MainThread::Clear();
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(1700000000);
    service = std::make_shared<LocalWorldClock>();
    WorldClock::Install(service);
  }
  void TearDown() override {
    WorldClock::Uninstall();
    MainThread::Clear();
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  void Settle() {
    // The order matters: the service must finish first, so that its answer is already queued when
    // the queue is drained.
    service->WaitIdle();
    MainThread::Drain();
  }
  std::shared_ptr<LocalWorldClock> service;
};

TEST_F(GameClockServiceTest, AnswerOfTheInstalledServiceStartsTheClock) {
  GameClock clock;
  clock.Start();
  EXPECT_FALSE(clock.isInitialized);  // the answer arrives in a later frame
  Settle();
  ASSERT_TRUE(clock.isInitialized);
  EXPECT_FALSE(clock.isErrorConnect);
  // The service gives whole minutes and the device its second: the same instant here.
  EXPECT_EQ(clock.NowUnix(), 1700000000);
}

TEST_F(GameClockServiceTest, FailingServiceIsAskedThreeTimesThenTheDeviceTimeStands) {
  service->Script("Request").Fail({"Cannot resolve destination host", 2});
  GameClock clock;
  clock.Start();
  // A retry may need another round, so this settles until the clock is ready; the limit of five
  // leaves room for three attempts and still ends if it never is.
  for (int i = 0; i < 5 && !clock.isInitialized; ++i) Settle();
  ASSERT_TRUE(clock.isInitialized);
  EXPECT_TRUE(clock.isErrorConnect);
  EXPECT_EQ(GameClock::FailedRequests(), 3);
  EXPECT_EQ(clock.errorMessage, "Cannot resolve destination host");
}

TEST_F(GameClockServiceTest, PlainHttpToAnotherMachineIsAFailedAttempt) {
  LocalWorldClockConfig config;
  config.address = "http://time.example.com/now";
  // The fixture's own pointer is replaced too, because Settle waits on it and must wait for the
  // service now installed.
  service = std::make_shared<LocalWorldClock>(config);
  WorldClock::Install(service);
  LogCapture log;
  GameClock clock;
  clock.Start();
  for (int i = 0; i < 5 && !clock.isInitialized; ++i) Settle();
  ASSERT_TRUE(clock.isInitialized);
  EXPECT_TRUE(clock.isErrorConnect);
  EXPECT_EQ(GameClock::FailedRequests(), 3);
  EXPECT_NE(clock.errorMessage.find("https"), std::string::npos) << clock.errorMessage;
  EXPECT_EQ(clock.NowUnix(), 1700000000);
}

}  // namespace
