#pragma once
// The advertising stand-in. A load fills after `loadFrames` unless the host
// says there is no fill; a shown advert opens, plays for `showFrames` and
// closes; a rewarded one earns its reward before closing unless it was closed
// early. Script("LoadInterstitial"/"LoadRewarded") can fail a load,
// Script("ShowRewarded").Answer(RewardedOutcome::ClosedEarly) ends one video
// early, Script("ShowInterstitial").Fail(...) fails a show. Until SetConsent(true)
// every advert is served non-personalised; each one served is recorded and logged.

#include "platform/ads.h"

#include <optional>

struct LocalAdsConfig {
  bool fill = true;
  RewardedOutcome rewardedOutcome = RewardedOutcome::Earned;
  int loadFrames = 1;
  int showFrames = 1;
  AdReward reward{"reward", 1};
  std::optional<int> memoryMB;        // none: the device's own
  std::optional<NetworkLink> link;    // none: the reachability verifier's
};

class LocalAds : public Ads {
 public:
  explicit LocalAds(LocalAdsConfig config = {}) : config(std::move(config)) {}

  void Initialize(std::function<void()> done) override;
  void SetListener(AdsListener l) override { listener = std::move(l); }
  void SetConsent(bool value) override { personalised = value; }
  void Load(AdFormat format) override;
  bool IsLoaded(AdFormat format) const override { return loaded[int(format)]; }
  void Show(AdFormat format) override;
  void ShowBanner(BannerPosition position, int x, int y) override;
  void HideBanner(BannerPosition position) override;
  std::vector<BannerPosition> VisibleBanners() const override { return banners; }
  int DeviceMemoryMB() const override;
  NetworkLink Link() const override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  int ShownCount(AdFormat format) const { return shown[int(format)]; }
  // Every advert served, in order, with its personalisation.
  const std::vector<ServedAd>& Served() const { return served; }
  bool Personalised() const { return personalised; }
  void SetFill(bool fill) { config.fill = fill; }
  void SetMemoryMB(std::optional<int> mb) { config.memoryMB = mb; }
  void SetLink(std::optional<NetworkLink> l) { config.link = l; }

 private:
  LocalAdsConfig config;
  AdsListener listener;
  bool loaded[2] = {false, false};
  bool loading[2] = {false, false};
  int shown[2] = {0, 0};
  std::vector<BannerPosition> banners;
  std::vector<ServedAd> served;
  bool personalised = false;  // no consent yet
  void Serve(AdKind kind);
  ServiceScript script;
  AliveToken alive;
};
