#include "app/ClockSteps.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/world_clock/LocalWorldClock.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

namespace {

// The play script's clock steps on a started game clock that took the world
// clock's answer: moving forward moves the game, device and world clocks alike.
TEST(ClockStepsTest, ForwardMovesEveryClockAndBackwardsOnlyTheDevice) {
  EngineWorld world;
  GameClock::ResetRun();
  DeviceClock::SetUtcOffset(0);
  DeviceClock::SetFixed(1714554000);
  Engine::SetDeviceClockFollowsFrames(true);
  auto service = std::make_shared<LocalWorldClock>();
  WorldClock::Install(service);

  GameClock* clock = GameObject::Create("GameClock")->AddComponent<GameClock>();
  for (int i = 0; i < 10 && !clock->isInitialized; ++i) {
    Engine::StepFrames(1);
    service->WaitIdle();
  }
  ASSERT_TRUE(clock->isInitialized);
  ASSERT_FALSE(clock->isErrorConnect);
  const int64_t game = clock->NowUnix();
  const int64_t device = DeviceClock::UnixSeconds();

  EXPECT_TRUE(ClockSteps::Forward(1800));
  EXPECT_EQ(clock->NowUnix() - game, 1800);
  EXPECT_EQ(DeviceClock::UnixSeconds() - device, 1800);
  std::optional<WorldTime> answer;
  service->Request([&](const WorldTime& t) { answer = t; }, nullptr);
  for (int i = 0; i < 10 && !answer; ++i) {
    service->WaitIdle();
    MainThread::Drain();
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->unixSeconds, DeviceClock::UnixSeconds());

  // Set to a time an hour back: the phone's clock goes back, the timers do not.
  ClockSteps::SetTo(DeviceClock::UnixSeconds() - 3600);
  EXPECT_EQ(clock->NowUnix() - game, 1800);
  EXPECT_EQ(DeviceClock::UnixSeconds() - device, 1800 - 3600);
  // Set forward is the same as a stay away.
  ClockSteps::SetTo(DeviceClock::UnixSeconds() + 600);
  EXPECT_NEAR(clock->NowUnix() - game, 2400, 1);
  EXPECT_FALSE(ClockSteps::Forward(-5));

  WorldClock::Uninstall();
  Engine::SetDeviceClockFollowsFrames(false);
  DeviceClock::UseSystem();
  DeviceClock::SetUtcOffset(std::nullopt);
}

}  // namespace
