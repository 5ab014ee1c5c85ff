#include "shop/admanager.h"

#include "core/stores/SettingsStore.h"
#include "platform/device.h"
#include "platform/log.h"
#include "shop/RewardWorking.h"

admanager* admanager::instance = nullptr;

admanager::admanager() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

admanager::~admanager() {
  if (instance == this) instance = nullptr;
}

bool admanager::EnoughMemory() { return Device::MemoryMB() > kMinMemoryMB; }

bool admanager::AdvertsRemoved() { return SettingsStore::GetInt("RemoveAds", 0) != 0; }

void admanager::ShowGenericVideoAd() {
  if (!Network() || !interstitialLoaded || !EnoughMemory()) return;
  if (AdvertsRemoved()) return;
  ++interstitialsShown;
  if (showInterstitial) showInterstitial();
}

void admanager::ShowRewardedVideAdGeneric(int rewardKey) {
  if (!Network()) return;
  SettingsStore::SetInt("RewardKey", rewardKey);
  if (rewardedLoaded && EnoughMemory()) {
    ++rewardedShown;
    if (showRewarded) showRewarded();
  } else {
    Log::Debug("Rewarded Video ad not loaded");
    if (requestRewarded) requestRewarded();
  }
}

void admanager::rewardOfRewardedVideo() {
  if (SettingsStore::GetInt("RewardKey", 0) != 0) return;
  if (RewardWorking::instance != nullptr) RewardWorking::instance->RewardedFinished();
}
