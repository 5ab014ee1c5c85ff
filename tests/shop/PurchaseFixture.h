#pragma once
// A purchases service on a store stand-in kept in a scratch directory, so a
// test can restart the store (or reinstall the game) between purchases.

#include "core/AllData.h"
#include "core/CarsList.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/main_thread.h"
#include "platform/storage.h"
#include "platform/store/LocalStore.h"
#include "shop/IAPManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

class PurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerInfo::Reset();
    dir = std::filesystem::temp_directory_path() /
          ("dustline-shop-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
           std::to_string(std::random_device{}()));
    catalogue.LoadCatalogue(AllData::DefaultCatalogueDirectory());
    AllData::Instance = &catalogue;
    cars.start = {"DuneRunner", "HaulTruck"};
    cars.suvNames = {"MiJCar", "DuneRunner"};
    CarsList::instance = &cars;
    config.dataDirectory = dir.string();
  }
  void TearDown() override {
    iap.reset();
    Store::Uninstall();
    store.reset();
    PlayerInfo::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A fresh start of the game on the same store record.
  void Start() {
    iap.reset();
    store = std::make_shared<LocalStore>(config);
    Store::Install(store);
    iap = std::make_unique<IAPManager>();
    iap->countGold = {100, 300, 700, 1500, 4000};
    iap->offers = {{"HEAVYDUTY", "qz_heavyduty", "", "HeavyDuty"}};
    iap->Init();
    Settle();
  }
  // Everything the store and the service have queued, with the service's frames.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      MainThread::Drain();
      if (iap) iap->Update();
    }
  }
  void Buy(const std::string& id) {
    iap->OnPurchaseClicked(id);
    Settle();
  }
  static int Gold() { return ProgressStore::GetInt("MP_gold", 0); }
  static int Exp() { return ProgressStore::GetInt("exp", 0); }
  static int Blueprints(const std::string& car) {
    auto info = PlayerInfo::GetCarProgress(car, false);
    return info ? info->crafts : 0;
  }

  ScopedDeviceStorage storage;
  AllData catalogue;
  CarsList cars;
  std::filesystem::path dir;
  LocalStoreConfig config;
  std::shared_ptr<LocalStore> store;
  std::unique_ptr<IAPManager> iap;
};
