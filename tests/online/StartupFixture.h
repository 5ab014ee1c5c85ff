#pragma once
// Starts of the game on one data directory: the device storage file and the
// backend's database both live there, as with `scripts/run`. Each start boots
// the shipped boot scene through to the menu on the real stores and the local
// backend, lets the test act while the game runs, and closes the game again.

#include "online/StartupJob.h"

#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine.h"
#include "platform/remote_settings/LocalRemoteSettings.h"
#include "platform/storage.h"
#include "DataDirectoryFixture.h"
#include "FinishedTutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

struct StartupFixture : DataDirectoryFixture {
  // One start; `earn` money is banked and pushed as a run would; `during` runs
  // while the game is at the menu, before it is closed.
  // What the store and the backend hold as the player's name after the last start.
  std::string storedName, backendName;
  // The random draws of the next start; none keeps the world's own seed.
  std::optional<uint32_t> seed;
  // How the next start opens the storage file, and whether its last save was kept.
  DeviceStorage::Access access = DeviceStorage::Access::ReadWrite;
  bool lastSaveKept = true;

  std::optional<StartupReport> Start(ReachabilityStatus verdict, int earn = 0,
                                     const std::function<void()>& during = {}) {
    EngineWorld world;
    // Each start of the game draws on its own seed, as the executable does.
    if (seed) Random::InitState(*seed);
    DeviceStorage storage((dir / "storage.db").string(), access);
    DeviceStorage::SetCurrent(&storage);
    StoreFinishedTutorial();  // start-up goes to the menu, as these starts are about signing in
    InstallLocalServices(verdict);
    LocalRemoteSettingsConfig remote;
    remote.file = remoteSettingsFile;
    RemoteSettings::Install(std::make_shared<LocalRemoteSettings>(remote));
    LocalAnalyticsConfig analytics;
    analytics.dataDirectory = dir.string();
    auto record = std::make_shared<LocalAnalytics>(analytics);
    Analytics::Install(record);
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
    if (report && during) during();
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
    RemoteSettings::Uninstall();
    Analytics::Uninstall();
    record->WaitIdle();
    DeviceStorage::SetCurrent(nullptr);
    PlayerInfo::Reset();
    DataForCloudSaveController::Reset();
    return report;
  }

  // The remote settings file of the next starts ("" = none).
  std::string remoteSettingsFile;

  // Writes backend user data of the signed-in player, as another device would.
  static void WriteBackend(const std::map<std::string, std::string>& entries) {
    bool done = false;
    Backend::Get().UpdateUserData(entries, [&] { done = true; }, [](const ServiceError&) {});
    Engine::RunUntil([&] { return done; }, 1);
    EXPECT_TRUE(done);
  }
};
