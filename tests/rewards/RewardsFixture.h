#pragma once
// A fresh world for reward tests: an empty in-memory device storage, a fixed
// device clock in UTC and an initialised game clock on it.

#include "core/PlayerInfo.h"
#include "platform/device.h"
#include "platform/storage.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

#include <memory>

class RewardsTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1700000000;

  void SetUp() override {
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kNow);
    PlayerInfo::Reset();
    clock = std::make_unique<GameClock>();
    clock->InitLocal();
  }
  void TearDown() override {
    clock.reset();
    PlayerInfo::Reset();
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  // Moves both clocks on by whole seconds.
  void Advance(int seconds) {
    DeviceClock::Advance(seconds);
    clock->now.secondsSinceYearOne += seconds;
  }

  ScopedDeviceStorage storage;
  std::unique_ptr<GameClock> clock;
};
