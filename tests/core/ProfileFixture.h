/*
 * SetUp clears the store and the profile, fixes the clock, fills the catalogue and publishes it
 * through AllData::Instance; TearDown takes this apart again. A derived fixture has to run this
 * SetUp before its own and this TearDown after its own, since its services may use the catalogue
 * and the store. Tests address entries by index, so the order in which they are added matters.
 */
#pragma once
// A small multiplayer catalogue for profile tests, built in code so every value a
// test relies on is visible here, and a fresh store and profile per test.

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ProfileTest : public ::testing::Test {
 protected:
  static constexpr int64_t kNow = 1'700'000'000;

  void SetUp() override {
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    DeviceClock::SetFixed(kNow);
    data = std::make_unique<AllData>();
    // The position is the car index used by the profile text: 0 is Buggy, which needs no crafts,
    // and 1 is "1975". Inserting a car in between shifts the expected values in the tests.
    AddCar("Buggy", 0, 100, 50, 4);
    AddCar("1975", 10, 200, 60, 5);
    AddCar("Accordion", 20, 300, 70, 6);
    AddCar("Offroad", 30, 400, 80, 7);
    AddCar("Pickup", 30, 500, 90, 8);
    AddUpgrade("Engine", 100, 0.5f, 0.25f, 10);
    AddUpgrade("Speed", 100, 0.5f, 0.25f, 10);
    AddUpgrade("Nitro", 100, 0.5f, 0.25f, 5);
    for (const char* n : {"Flag_A", "Flag_B", "Flag_C"}) Add(data->Flags, n);
    for (const char* n : {"Red", "Blue", "Green"}) Add(data->Colors, n);
    for (const char* n : {"Driver_A", "Driver_B", "Driver_C"}) Add(data->Drivers, n);
    for (const char* n : {"Anim_A", "Anim_B"}) Add(data->Animations, n);
    for (const char* n : {"Avatar_A", "Avatar_B", "Avatar_C"}) Add(data->Avatars, n);
    for (const char* n : {"Emoji_A", "Emoji_B", "Emoji_C"}) Add(data->Emojis, n);
    AddCrate("Crate_S", CrateData::Size::Small, 3);
    AddCrate("Crate_M", CrateData::Size::Medium, 0);
    AddCrate("Crate_B", CrateData::Size::Big, 0);
    for (const char* n : {"1975", "Accordion"}) {
      auto c = std::make_shared<CraftData>();
      c->craftName = n;
      data->Crafts.push_back(c);
    }
    // Runs after the upgrades have been added, so that they are there to be cached.
    data->CacheUpgrades();
    // A plain pointer that does not own the catalogue; the unique_ptr in the fixture does.
    AllData::Instance = data.get();
  }

  void TearDown() override {
    // Cleared before the catalogue is freed, so the global pointer never dangles.
    AllData::Instance = nullptr;
    data.reset();
    PlayerInfo::Reset();
    ProgressStore::DeleteAll();
    DeviceClock::UseSystem();
  }

  void AddCar(const std::string& name, int reqCraft, int engine, int speed, int nitro) {
    auto c = std::make_shared<CarData>();
    c->displayName = name;
    c->reqCraft = reqCraft;
    c->engineBase = engine;
    c->speedBase = speed;
    c->nitroBase = nitro;
    data->Cars.push_back(c);
  }
  void AddUpgrade(const std::string& name, int priceBase, float priceKoef, float valKoef, int maxLevel) {
    auto u = std::make_shared<UpgradeData>();
    u->upgradeName = name;
    u->priceBase = priceBase;
    u->priceKoef = priceKoef;
    u->valKoef = valKoef;
    u->maxLevel = maxLevel;
    data->Upgrades.push_back(u);
  }
  // Fits types that can be built without arguments and have a displayName. Crates are named by
  // crateName and need their own helper.
  template <typename T>
  void Add(std::vector<std::shared_ptr<T>>& list, const std::string& name) {
    auto r = std::make_shared<T>();
    r->displayName = name;
    list.push_back(r);
  }
  void AddCrate(const std::string& name, CrateData::Size size, int numFree) {
    auto c = std::make_shared<CrateData>();
    c->crateName = name;
    c->size = size;
    c->numFree_Max = numFree;
    // The crate timer tests count on these two hours, which they write as 2 * 3600.
    c->timeRecovery_hour = 2;
    data->Crates.push_back(c);
  }

  std::unique_ptr<AllData> data;
};
