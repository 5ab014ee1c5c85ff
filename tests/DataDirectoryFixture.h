#pragma once
// A test that starts the game on a data directory of its own, as `scripts/run`
// does: the storage file, the local backend's database and the analytics file all
// live there. The directory is emptied before the test and removed after it; ctest
// runs the tests of a program in parallel processes, so each test has its own.

#include "platform/backend/LocalBackend.h"
#include "platform/device.h"
#include "platform/game_services/LocalGameServices.h"
#include "platform/reachability/LocalReachability.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

struct DataDirectoryFixture : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / [] {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("dustline_") + test->test_suite_name() + "_" + test->name();
  }();

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Device::SetDataDirectory(dir.string());
  }
  void TearDown() override {
    Device::Reset();
    std::filesystem::remove_all(dir);
  }

  // The local backend on this directory, the game services and a reachability verdict.
  void InstallLocalServices(ReachabilityStatus verdict) const {
    LocalBackendConfig backendConfig;
    backendConfig.dataDirectory = dir.string();
    Backend::Install(std::make_shared<LocalBackend>(backendConfig));
    GameServices::Install(std::make_shared<LocalGameServices>());
    LocalReachabilityConfig reach;
    reach.verdict = verdict;
    Reachability::Install(std::make_shared<LocalReachability>(reach));
  }
};
