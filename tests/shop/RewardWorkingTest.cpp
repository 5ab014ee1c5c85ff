/*
 * Drives rewarded videos, interstitials and the ad rating with no real ad network or clock.
 * RewardedAds reaches the showRewarded hook, which only notes that a video ran; EarnReward then
 * plays the network's part, and the handlers in AdsFinished pay. Time is advanced by Tick calls of
 * 1/60 second.
 */
#include "shop/RewardWorking.h"

#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "online/AnalyticEvents.h"
#include "platform/device.h"
#include "platform/storage.h"
#include "shop/ADRating.h"
#include "shop/admanager.h"

#include <gtest/gtest.h>

namespace {

class AdvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::SetMemoryMB(4000);
    ads.showRewarded = [this] { pendingReward = true; };
  }
  void TearDown() override { Device::Reset(); }
  // The network reports the reward of the video last shown.
  void EarnReward() {
    // An offline RewardedAds leaves the flag unset, so no reward is reported for it.
    if (!pendingReward) return;
    pendingReward = false;
    ads.rewardOfRewardedVideo();
  }
  ScopedDeviceStorage storage;
  RewardWorking reward;
  admanager ads;
  bool pendingReward = false;
};

TEST_F(AdvertTest, HandlersThatNeverPaidStaySubscribedUntilTheNextReward) {
  bool online = false;
  ads.hasNetwork = [&] { return online; };
  std::vector<int> granted;
  for (int i = 0; i < 3; ++i) {
    if (i == 2) online = true;
    reward.Placement = "rew_x2_pve";
    const std::string key = "Grant" + std::to_string(i);
    // Rounds 0 and 1 are offline, so their handlers stay; round 2 pays all three in the order they
    // were added. A handler can outlive its round, which is why i and key are captured by value.
    reward.AdsFinished.Add(key, [&, i, key] {
      reward.AdsFinished.Remove(key);
      granted.push_back(i);
    });
    reward.RewardedAds();
    EarnReward();
  }
  EXPECT_EQ(granted, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(reward.AdsFinished.Count(), 0);
  reward.RewardedAds();
  EarnReward();
  EXPECT_EQ(granted.size(), 3u);
}

TEST_F(AdvertTest, OverlayHidesAfterTwelveSeconds) {
  reward.RewardedAds();
  EXPECT_TRUE(reward.adsBlockShown);
  // 11 s stays below the limit and 13 s passes it, so rounding in the summed float steps can't
  // decide the result.
  for (int i = 0; i < 11 * 60; ++i) reward.Tick(1.0f / 60.0f);
  EXPECT_TRUE(reward.adsBlockShown);
  for (int i = 0; i < 2 * 60; ++i) reward.Tick(1.0f / 60.0f);
  EXPECT_FALSE(reward.adsBlockShown);
}

TEST_F(AdvertTest, MemoryAndRewardKeyDecideWhetherAVideoPays) {
  struct Case {
    int memory;
    int rewardKey;
    bool paid;
  };
  for (const Case& c : {Case{2000, 0, false}, Case{2001, 0, true}, Case{4000, 3, false}}) {
    Device::SetMemoryMB(c.memory);
    bool paid = false;
    // This handler doesn't remove itself and refers to the round's own paid, so it must be gone
    // before the next round.
    reward.AdsFinished.Clear();
    reward.AdsFinished.Add("Grant", [&] { paid = true; });
    reward.RewardedAds();
    // Set after the video is requested: the key is read when the reward arrives, and 3 blocks the
    // payment.
    SettingsStore::SetInt("RewardKey", c.rewardKey);
    EarnReward();
    EXPECT_EQ(paid, c.paid) << c.memory << " " << c.rewardKey;
  }
}

TEST_F(AdvertTest, InterstitialPacing) {
  AnalyticEvents analytics;
  reward.ShowAds();  // the first minute of play
  EXPECT_EQ(ads.interstitialsShown, 0);
  for (int i = 0; i < 61 * 60; ++i) reward.Tick(1.0f / 60.0f);
  ProgressStore::SetBool("DisableAds", true);
  // A refused call doesn't use up the interval: the same call succeeds below with no further
  // ticks.
  reward.ShowAds();
  EXPECT_EQ(ads.interstitialsShown, 0);
  ProgressStore::SetBool("DisableAds", false);
  reward.ShowAds();
  EXPECT_EQ(ads.interstitialsShown, 1);
  EXPECT_FLOAT_EQ(reward.timerInterAds, 60);
  reward.ShowAds();  // the interval runs again
  EXPECT_EQ(ads.interstitialsShown, 1);
  // Pausing asks the wrapper directly, with no interval and no entitlement check.
  ads.ShowGenericVideoAd();
  EXPECT_EQ(ads.interstitialsShown, 2);
}

TEST_F(AdvertTest, TuningAnswerChangesTheNextInterval) {
  reward.timerInterAds = 30;
  reward.SetGameTuneAds("low");
  // The countdown already running keeps its 30; the new base of 120 applies from the next
  // interval.
  EXPECT_FLOAT_EQ(reward.timerInterAds, 30);
  EXPECT_FLOAT_EQ(reward.timerInterAdsBase, 120);
  EXPECT_FALSE(reward.canShowAdsMenu);
  reward.SetGameTuneAds("other");
  EXPECT_FLOAT_EQ(reward.timerInterAdsBase, 120);
}

TEST(ADRatingTest, OfflineMenuLoadsSpendTheAllowance) {
  ScopedDeviceStorage storage;
  ADRating rating;
  EXPECT_EQ(rating.rating, 50);
  int warningFrom = -1;
  for (int load = 1; load <= 11; ++load) {
    rating.AfterCheck(false);
    if (rating.rating <= 15 && warningFrom < 0) warningFrom = load;
  }
  // The numbers fit a loss of 5 per load: 50 - 7 * 5 = 15 at load 7, 0 at load 10, and load 11
  // stays at 0.
  EXPECT_EQ(rating.rating, 0);
  EXPECT_EQ(warningFrom, 7);
  rating.AddRating(true);
  EXPECT_EQ(ProgressStore::GetInt("ADRating", 0), 7);
  rating.rating = 148;
  rating.AddRating(true);
  // A gain is 7, as from 0 above, so 148 + 7 = 155 is capped at 150.
  EXPECT_EQ(rating.rating, 150);
}

}  // namespace
