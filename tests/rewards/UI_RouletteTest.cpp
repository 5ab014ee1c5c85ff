/*
 * Follows the chest screen from its free chest to one paid for by an advert. The first click opens
 * at once and spends the stored flag; the next only shows the video, and the chest opens when the
 * reward callback fires.
 */
#include "rewards/UI_Roulette.h"

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "rewards/RouletteController.h"
#include "shop/RewardWorking.h"
#include "shop/admanager.h"
#include "platform/device.h"

#include <gtest/gtest.h>

namespace {

TEST(UI_RouletteTest, FirstChestIsFreeLaterOnesNeedTheAdvert) {
  ScopedDeviceStorage storage;
  EngineWorld world;
  Device::SetMemoryMB(4000);
  GameObject::Create("RouletteController")->AddComponent<RouletteController>();
  RewardWorking reward;
  admanager ads;
  bool videoShown = false;
  ads.showRewarded = [&] { videoShown = true; };
  UI_Roulette roulette;
  bool left = false;
  roulette.leaveLevel = [&] { left = true; };

  // The free chest is spent (and saved) before the chest opens.
  bool freeWhenOpened = true;
  // The variable starts as true, so finding it false shows both that this callback ran and that
  // the flag was already stored.
  roulette.openBox = [&] { freeWhenOpened = ProgressStore::GetBool("firtsLootBox", true); };
  roulette.Click_OpenBox();
  EXPECT_EQ(roulette.boxesOpened, 1);
  EXPECT_FALSE(freeWhenOpened);
  EXPECT_FALSE(ProgressStore::GetBool("firtsLootBox", true));
  EXPECT_FALSE(videoShown);

  roulette.Click_OpenBox();
  EXPECT_EQ(roulette.boxesOpened, 1);
  EXPECT_TRUE(videoShown);
  EXPECT_EQ(reward.Placement, "chest_pve_open");
  ads.rewardOfRewardedVideo();
  EXPECT_EQ(roulette.boxesOpened, 2);
  // The handler must take itself out, or a later advert would open another chest.
  EXPECT_EQ(reward.AdsFinished.Count(), 0);

  roulette.Click_CloseBox();
  EXPECT_TRUE(left);
  Device::Reset();
}

}  // namespace
