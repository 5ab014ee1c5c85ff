#pragma once
// The thin wrapper under the advert service that decides whether an advert can
// be shown at all (network, a loaded advert, enough device memory) and talks to
// the advertising network. Without an installed network the test fields below
// stand in for it.

#include "platform/engine.h"
#include <functional>

class admanager : public Component {
 public:
  static inline Ref<admanager> instance;

  admanager();
  ~admanager() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  admanager(const admanager&) = delete;
  admanager& operator=(const admanager&) = delete;

  // Adverts need more than this much system memory.
  static constexpr int kMinMemoryMB = 2000;

  // A failed interstitial load is asked again after this long.
  static constexpr float kRetrySeconds = 5;

  // Connects to the installed advertising network (personalised only with the
  // player's consent, "agree_new" 1) and loads one advert of each kind.
  void Start() override;
  // Once per frame with the real frame time: a failed interstitial load is asked again after 5 s.
  void Tick(float unscaledDeltaTime);
  void Update() override;
  float interstitialRetry = -1;  // seconds to the next interstitial load; below 0: none waiting

  // An interstitial when there is a network, one is loaded and memory is enough.
  void ShowGenericVideoAd();
  // A rewarded video for the reward consumer `rewardKey` (the game always uses 0).
  void ShowRewardedVideAdGeneric(int rewardKey);
  // The network reported an earned reward.
  void rewardOfRewardedVideo();

  // --- stand-in for the network when none is installed ---
  bool interstitialLoaded = true;
  bool rewardedLoaded = true;
  std::function<bool()> hasNetwork;      // absent: the network's link (or yes)
  std::function<void()> showInterstitial;
  std::function<void()> showRewarded;
  std::function<void()> requestRewarded;

  int interstitialsShown = 0;
  int rewardedShown = 0;
  bool destroyed = false;

 private:
  bool Network() const;
  bool Loaded(bool rewarded) const;
  int MemoryMB() const;
  void Show(bool rewarded);
  void Request(bool rewarded);
  static bool AdvertsRemoved();
};
