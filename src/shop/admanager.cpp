#include "shop/admanager.h"

#include "core/stores/SettingsStore.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/log.h"
#include "shop/RewardWorking.h"


// The instance is claimed here, so a later copy already knows it is surplus when Awake and Start
// run.
admanager::admanager() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

admanager::~admanager() {
  // A surplus copy must not clear the reference to the first one when it goes.
  if (instance.Get() == this) instance = nullptr;
}

void admanager::Start() {
  if (destroyed || !Ads::IsInstalled()) return;
  // Personalised adverts only once the player agreed in the consent window.
  Ads::Get().SetConsent(SettingsStore::GetInt("agree_new", 0) == 1);
  AdsListener listener;
  // The callbacks look the component up through `instance` instead of capturing `this`, because
  // the network may report after it is gone.
  listener.onRewardEarned = [](const AdReward&) {
    if (instance != nullptr) instance->rewardOfRewardedVideo();
  };
  // A closed or failed interstitial is replaced at once; a rewarded video only on demand.
  listener.onClosed = [](AdFormat format) {
    Log::Debug("Ad Closed");
    if (format == AdFormat::Interstitial && Ads::IsInstalled()) Ads::Get().Load(AdFormat::Interstitial);
  };
  // A network without fill would be asked every frame: the next try waits a while.
  listener.onFailedToLoad = [](AdFormat format, const ServiceError& error) {
    Log::Debug("couldnt load ad: {}", error.message);
    if (format == AdFormat::Interstitial && instance != nullptr) instance->interstitialRetry = kRetrySeconds;
  };
  // Set before Initialize and the first loads, so their results already reach these callbacks.
  Ads::Get().SetListener(listener);
  Ads::Get().Initialize([] {});
  Ads::Get().Load(AdFormat::Interstitial);
  Ads::Get().Load(AdFormat::Rewarded);
}

bool admanager::Network() const {
  // A set `hasNetwork` wins even over an installed network.
  if (hasNetwork) return hasNetwork();
  if (Ads::IsInstalled()) return Ads::Get().Link() != NetworkLink::NotReachable;
  return true;
}

bool admanager::Loaded(bool rewarded) const {
  if (Ads::IsInstalled()) return Ads::Get().IsLoaded(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
  return rewarded ? rewardedLoaded : interstitialLoaded;
}

int admanager::MemoryMB() const { return Ads::IsInstalled() ? Ads::Get().DeviceMemoryMB() : Device::MemoryMB(); }

void admanager::Show(bool rewarded) {
  if (rewarded) {
    ++rewardedShown;
    if (showRewarded) showRewarded();
  } else {
    ++interstitialsShown;
    if (showInterstitial) showInterstitial();
  }
  if (Ads::IsInstalled()) Ads::Get().Show(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
}

void admanager::Request(bool rewarded) {
  if (requestRewarded && rewarded) requestRewarded();
  if (Ads::IsInstalled()) Ads::Get().Load(rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
}

bool admanager::AdvertsRemoved() { return SettingsStore::GetInt("RemoveAds", 0) != 0; }

void admanager::ShowGenericVideoAd() {
  // The limit itself is refused: 2000 MB shows nothing, 2001 MB does.
  if (!Network() || !Loaded(false) || MemoryMB() <= kMinMemoryMB) return;
  // Only interstitials are held back by "RemoveAds"; rewarded videos do not check it.
  if (AdvertsRemoved()) return;
  Show(false);
}

void admanager::ShowRewardedVideAdGeneric(int rewardKey) {
  if (!Network()) return;
  // Stored before the show, because rewardOfRewardedVideo reads it once the reward is earned.
  SettingsStore::SetInt("RewardKey", rewardKey);
  if (Loaded(true) && MemoryMB() > kMinMemoryMB) {
    Show(true);
  } else {
    Log::Debug("Rewarded Video ad not loaded");
    // Only loads: nothing shows the video when it arrives, so the player has to ask again.
    Request(true);
  }
}

void admanager::rewardOfRewardedVideo() {
  // Only key 0 is paid here; under another key the reward is left alone.
  if (SettingsStore::GetInt("RewardKey", 0) != 0) return;
  if (RewardWorking::instance != nullptr) RewardWorking::instance->RewardedFinished();
}

void admanager::Tick(float unscaledDeltaTime) {
  // With frames of 0.5 s, a wait of 5 reaches 0 on the tenth call, and that call loads.
  if (interstitialRetry < 0) return;
  interstitialRetry -= unscaledDeltaTime;
  if (interstitialRetry > 0) return;
  // Cleared before the load, so a failure reported from inside Load can start a new wait without
  // being overwritten.
  interstitialRetry = -1;
  if (Ads::IsInstalled()) Ads::Get().Load(AdFormat::Interstitial);
}

void admanager::Update() { Tick(Time::unscaledDeltaTime); }

void admanager::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(admanager)
