#pragma once
// The game's advert service. Every rewarded feature follows one pattern: set
// `Placement`, subscribe its handler to `AdsFinished`, call `RewardedAds`; the
// handler takes itself out first, then grants. Interstitials between screens are
// paced here (`ShowAds`): an interval since the last one, none on the first
// career location, none with the no-ads entitlement.

#include "platform/engine.h"

#include <string>

class RewardWorking : public Component {
 public:
  static inline Ref<RewardWorking> instance;

  // The first copy registers; a later one stays unregistered (`destroyed`).
  RewardWorking();
  ~RewardWorking() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  RewardWorking(const RewardWorking&) = delete;
  RewardWorking& operator=(const RewardWorking&) = delete;

  // --- what callers use ---
  Event<> AdsFinished;  // raised once per earned reward
  std::string Placement;    // name of the request in progress; keeps the last one

  // Starts a rewarded request: input-blocking overlay on for 12 s, then the advert.
  void RewardedAds();
  void ShowRewardedAds();
  // The network reported an earned reward.
  void RewardedFinished();
  // Paced interstitial.
  void ShowAds();
  void ShowAdsRightNow();
  void InterFinished();
  // Shows or hides the input-blocking overlay of whichever advert-aware screen exists.
  void SetActiveAdsBlock(bool active);
  void DisableBlock();
  // The remote tuning's advert frequency: "low", "normal" or "lot".
  void SetGameTuneAds(const std::string& answer);
  bool GetReadyAds() const { return true; }
  bool GetReadyIntAds() const { return true; }

  // Once per frame with the scaled frame time: overlay lifetime and interstitial interval.
  void Tick(float deltaTime);
  void Update() override;

  // --- state ---
  float timerBlockAdsWin = 20;
  bool beginReward = false;
  float timerInterAdsBase = 60;
  float timerInterAds = 60;  // no paced interstitial in the first minute
  bool canShowAdsMenu = true;
  bool adsBlockShown = false;  // the overlay as last set (for screens that come later)
  bool destroyed = false;
};
