#pragma once
// The thin wrapper under the advert service that decides whether an advert can
// be shown at all (network, a loaded advert, enough device memory) and talks to
// the advertising network.

#include <functional>

class admanager {
 public:
  static admanager* instance;

  admanager();
  ~admanager();
  admanager(const admanager&) = delete;
  admanager& operator=(const admanager&) = delete;

  // Adverts need more than this much system memory.
  static constexpr int kMinMemoryMB = 2000;

  // --- the network adapter's state (the advert stand-in fills these) ---
  bool interstitialLoaded = true;
  bool rewardedLoaded = true;
  // Whether the device reports mobile data or a local network; default: yes.
  std::function<bool()> hasNetwork;
  // Shows a loaded advert; the stand-in answers an earned reward through rewardOfRewardedVideo.
  std::function<void()> showInterstitial;
  std::function<void()> showRewarded;
  std::function<void()> requestRewarded;

  // An interstitial when there is a network, one is loaded and memory is enough.
  void ShowGenericVideoAd();
  // A rewarded video for the reward consumer `rewardKey` (the game always uses 0).
  void ShowRewardedVideAdGeneric(int rewardKey);
  // The network reported an earned reward.
  void rewardOfRewardedVideo();

  int interstitialsShown = 0;
  int rewardedShown = 0;
  bool destroyed = false;

 private:
  bool Network() const { return hasNetwork ? hasNetwork() : true; }
  static bool EnoughMemory();
  static bool AdvertsRemoved();
};
