#pragma once
// A start of the whole game (boot through to the menu) on the real scenes with the
// device clock fixed at 2024-05-01T09:00:00+00:00 and moving on with the frames, as
// `dustline --clock` does; stores in memory, the online stand-ins in a fresh data
// directory of the test's own.

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/host_config.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

class ClockedStartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Device::SetDataDirectory(dir.string());
    DeviceStorage::SetCurrent(&storage);
    DeviceClock::SetFixed(1714554000);  // 2024-05-01T09:00:00+00:00
    DeviceClock::SetUtcOffset(0);
    Engine::SetDeviceClockFollowsFrames(true);
    HostServices::InstallFromDataDirectory(dir.string());
  }
  void TearDown() override {
    Engine::Shutdown();
    HostServices::UninstallAll();
    Engine::SetDeviceClockFollowsFrames(false);
    DeviceStorage::SetCurrent(nullptr);
    Device::Reset();
    DeviceClock::SetUtcOffset(std::nullopt);
    std::filesystem::remove_all(dir);
  }

  // One directory per test: ctest runs the tests of a program in parallel processes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("dustline_clocked_start_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  EngineWorld world;
  DeviceStorage storage{":memory:"};
};
