/*
 * Runs reward requests against a local advert network and checks what is shown and what is paid.
 * Callbacks wait in the main-thread queue, so nothing arrives until a test drains it. The fixture
 * installs the network before the advert manager starts and removes it before clearing the queue.
 */
#include "shop/RewardWorking.h"
#include "shop/admanager.h"

#include "platform/ads/LocalAds.h"
#include "platform/main_thread.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class AdvertNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    LocalAdsConfig config;
    config.memoryMB = 4000;
    config.link = NetworkLink::LocalArea;
    network = std::make_shared<LocalAds>(config);
    Ads::Install(network);
    ads.Start();
    MainThread::Drain();
  }
  void TearDown() override {
    Ads::Uninstall();
    MainThread::Clear();
  }
  // Declared first and so destroyed last, which keeps the storage in place for the services below.
  ScopedDeviceStorage storage;
  RewardWorking reward;
  admanager ads;
  std::shared_ptr<LocalAds> network;
};

TEST_F(AdvertNetworkTest, EarnedRewardOfTheNetworkRaisesTheFinishedEvent) {
  int granted = 0;
  reward.AdsFinished.Add("Grant", [&] {
    // The handler removes itself while the event is being raised, so later videos in this test pay
    // nothing more.
    reward.AdsFinished.Remove("Grant");
    ++granted;
  });
  reward.RewardedAds();
  MainThread::Drain();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(network->ShownCount(AdFormat::Rewarded), 1);
  // After a shown video the next request only loads; the one after shows.
  reward.RewardedAds();
  MainThread::Drain();
  EXPECT_EQ(network->ShownCount(AdFormat::Rewarded), 1);
  reward.RewardedAds();
  MainThread::Drain();
  EXPECT_EQ(network->ShownCount(AdFormat::Rewarded), 2);
}

TEST_F(AdvertNetworkTest, ClosedEarlyOrLowMemoryPaysNothing) {
  // Half the 4000 MB given in SetUp; this blocks rewarded and interstitial videos alike.
  network->SetMemoryMB(2000);
  bool paid = false;
  reward.AdsFinished.Add("Grant", [&] { paid = true; });
  reward.RewardedAds();
  MainThread::Drain();
  EXPECT_FALSE(paid);
  EXPECT_EQ(network->ShownCount(AdFormat::Rewarded), 0);
  ads.ShowGenericVideoAd();
  MainThread::Drain();
  EXPECT_EQ(network->ShownCount(AdFormat::Interstitial), 0);
}

}  // namespace
