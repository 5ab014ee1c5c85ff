#pragma once
// The advertising network behind the game's advert wrapper: an interstitial
// and a rewarded video, each loaded, asked whether loaded and shown, a
// reward-earned callback for the rewarded one, and banners. Every listener
// call runs on the main thread. The device facts the wrapper checks before
// showing (memory, network link) are asked here too.

#include "platform/reachability.h"
#include "platform/service_script.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class AdFormat : int { Interstitial = 0, Rewarded = 1 };
enum class BannerPosition : int { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3, Custom = 4 };
// How a shown rewarded video ends (scripts use it as the "ShowRewarded" answer).
enum class RewardedOutcome : int { Earned = 0, ClosedEarly = 1 };
// What the network served, for the record (tests, the log).
enum class AdKind : int { Interstitial = 0, Rewarded = 1, Banner = 2 };
struct ServedAd {
  AdKind kind = AdKind::Interstitial;
  bool personalised = false;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdsListener {
  std::function<void(AdFormat)> onLoaded;
  std::function<void(AdFormat, const ServiceError&)> onFailedToLoad;
  std::function<void(AdFormat)> onOpened;
  std::function<void(AdFormat)> onClosed;
  std::function<void(AdFormat, const ServiceError&)> onFailedToShow;
  std::function<void(const AdReward&)> onRewardEarned;
};

class Ads {
 public:
  virtual ~Ads() = default;

  virtual void Initialize(std::function<void()> done) = 0;
  virtual void SetListener(AdsListener listener) = 0;
  // Whether the player agreed that adverts may be personalised. Until told
  // true every advert is served as non-personalised.
  virtual void SetConsent(bool personalised) = 0;
  virtual void Load(AdFormat format) = 0;
  virtual bool IsLoaded(AdFormat format) const = 0;
  // Shows a loaded advert; one not loaded answers onFailedToShow.
  virtual void Show(AdFormat format) = 0;
  virtual void ShowBanner(BannerPosition position, int x = 0, int y = 0) = 0;
  virtual void HideBanner(BannerPosition position) = 0;
  virtual std::vector<BannerPosition> VisibleBanners() const = 0;

  // --- what the wrapper checks before showing ---
  virtual int DeviceMemoryMB() const = 0;
  virtual NetworkLink Link() const = 0;

  static Ads& Get();
  static void Install(std::shared_ptr<Ads> service);
  static void Uninstall();
  static bool IsInstalled();
};
