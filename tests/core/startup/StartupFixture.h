#pragma once
// A fresh world and empty stores for the start-up services, with the
// reachability stand-in installed so a test can choose its verdict.

#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/reachability/LocalReachability.h"

#include <gtest/gtest.h>

#include <memory>

struct StartupFixture : ::testing::Test {
  EngineWorld world;
  std::shared_ptr<LocalReachability> reachability;

  void SetUp() override {
    ProgressStore::DeleteAll();
    Device::Reset();
    InstallReachability(ReachabilityStatus::NetVerified);
  }
  // A new world for the next case of a table (the engine's shutdown drops the services).
  void Restart(ReachabilityStatus verdict = ReachabilityStatus::NetVerified) {
    Engine::Shutdown();
    ProgressStore::DeleteAll();
    InstallReachability(verdict);
  }
  void InstallReachability(ReachabilityStatus verdict) {
    LocalReachabilityConfig config;
    config.verdict = verdict;
    reachability = std::make_shared<LocalReachability>(config);
    Reachability::Install(reachability);
  }
  void TearDown() override {
    Reachability::Uninstall();
    ProgressStore::DeleteAll();
    Device::Reset();
  }

  template <class T>
  T* Spawn(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
  }
};
