#pragma once
// A start as a player who has been through the first-run tutorial: both its
// levels are marked done, so start-up goes to the menu as it did before the
// tutorial existed. For tests that boot the game on a fresh data directory.

#include "core/Loading.h"
#include "core/stores/SettingsStore.h"
#include "platform/storage.h"

#include <filesystem>
#include <string>

// In the device storage in use.
inline void StoreFinishedTutorial() {
  SettingsStore::SetInt(Loading::TutorialKey("level_1"), 1);
  SettingsStore::SetInt(Loading::TutorialKey("level_2"), 1);
  SettingsStore::Save();
}

// In the storage file of a data directory the game has not opened yet.
inline void StoreFinishedTutorial(const std::string& dataDirectory) {
  std::filesystem::create_directories(dataDirectory);
  DeviceStorage* previous = DeviceStorage::Current();
  {
    DeviceStorage storage(dataDirectory + "/storage.db");
    DeviceStorage::SetCurrent(&storage);
    StoreFinishedTutorial();
    DeviceStorage::SetCurrent(previous);
  }
}
