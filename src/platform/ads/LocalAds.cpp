/*
 * Plays the advertising network inside the process. Load, Show and Initialize take a scripted call
 * and deliver their outcome through it, while banners change at once. A delivered load sets its
 * format's loaded flag and Show clears it, so every show needs a load before it. Delivered
 * callbacks hold a weak handle of the alive token and do nothing once the object is gone.
 */
#include "platform/ads/LocalAds.h"

#include "platform/device.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/service_script/Installed.h"

#include <algorithm>

namespace {
Installed<Ads>& Slot() {
  static Installed<Ads> slot;
  return slot;
}
const char* Name(AdFormat f) { return f == AdFormat::Interstitial ? "Interstitial" : "Rewarded"; }
const char* Shown(AdKind k) {
  switch (k) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded video";
    case AdKind::Banner: return "banner";
  }
  return "advert";
}
}  // namespace

Ads& Ads::Get() { return Slot().Get([] { return std::make_shared<LocalAds>(); }); }
void Ads::Install(std::shared_ptr<Ads> s) { Slot().Install(std::move(s)); }
void Ads::Uninstall() { Slot().Uninstall(); }
bool Ads::IsInstalled() { return Slot().IsInstalled(); }

void LocalAds::Initialize(std::function<void()> done) {
  auto call = script.Take("Initialize");
  call.Deliver([weak = alive.Weak(), done] {
    if (!weak.expired() && done) done();
  });
}

int LocalAds::DeviceMemoryMB() const { return config.memoryMB ? *config.memoryMB : Device::MemoryMB(); }

NetworkLink LocalAds::Link() const { return config.link ? *config.link : Reachability::Get().Link(); }

void LocalAds::Load(AdFormat format) {
  int i = int(format);
  // Taken before the early return below, so a repeated Load takes a scripted call too, though the
  // listener hears nothing of it.
  auto call = script.Take(std::string("Load") + Name(format));
  // The configured delay applies only when the scripted call sets neither frames nor seconds.
  if (call.frames == 0 && call.seconds < 0) call.frames = config.loadFrames;
  if (loaded[i] || loading[i]) return;  // a network keeps one advert of a kind at a time
  loading[i] = true;
  call.Deliver([this, weak = alive.Weak(), format, i, failure = call.failure] {
    if (weak.expired()) return;
    // Cleared before the listener runs, so a Load made from inside onFailedToLoad starts a new
    // request instead of being ignored.
    loading[i] = false;
    // Fill and link are read on delivery, not at the request: a link lost while loading fails the
    // load. A scripted failure keeps its own error.
    if (failure || !config.fill || Link() == NetworkLink::NotReachable) {
      ServiceError e = failure ? *failure : ServiceError("No fill", 3);
      if (listener.onFailedToLoad) listener.onFailedToLoad(format, e);
      return;
    }
    loaded[i] = true;
    if (listener.onLoaded) listener.onLoaded(format);
  });
}

void LocalAds::Show(AdFormat format) {
  int i = int(format);
  auto call = script.Take(std::string("Show") + Name(format));
  RewardedOutcome outcome = config.rewardedOutcome;
  if (const auto* o = call.AnswerAs<RewardedOutcome>()) outcome = *o;
  // The flag is read and cleared at the call, not on delivery. A second Show straight after the
  // first therefore finds false and ends in onFailedToShow. A scripted failure uses up the advert
  // as well.
  bool wasLoaded = loaded[i];
  loaded[i] = false;
  call.Deliver([this, weak = alive.Weak(), format, i, failure = call.failure, outcome, wasLoaded] {
    if (weak.expired()) return;
    if (!wasLoaded || failure) {
      ServiceError e = failure ? *failure : ServiceError("Ad not loaded", 1);
      if (listener.onFailedToShow) listener.onFailedToShow(format, e);
      return;
    }
    ++shown[i];
    Serve(format == AdFormat::Rewarded ? AdKind::Rewarded : AdKind::Interstitial);
    if (listener.onOpened) listener.onOpened(format);
    // The object may go away while the advert plays, hence the second check of the handle. The
    // reward is reported before the close, so a listener already knows in onClosed whether it was
    // earned.
    MainThread::PostAfterFrames(config.showFrames, [this, weak, format, outcome] {
      if (weak.expired()) return;
      if (format == AdFormat::Rewarded && outcome == RewardedOutcome::Earned && listener.onRewardEarned)
        listener.onRewardEarned(config.reward);
      if (listener.onClosed) listener.onClosed(format);
    });
  });
}

void LocalAds::ShowBanner(BannerPosition position, int, int) {
  script.Take("ShowBanner", {{"position", int(position)}});
  // A position that already has a banner keeps it, and nothing more is recorded as served.
  if (std::find(banners.begin(), banners.end(), position) != banners.end()) return;
  banners.push_back(position);
  Serve(AdKind::Banner);
}

void LocalAds::Serve(AdKind kind) {
  // Stores the consent as it stands now; a later SetConsent does not alter earlier entries.
  served.push_back({kind, personalised});
  Log::Info("Ads: {} shown ({})", Shown(kind), personalised ? "personalised" : "non-personalised");
}

void LocalAds::HideBanner(BannerPosition position) {
  script.Take("HideBanner", {{"position", int(position)}});
  banners.erase(std::remove(banners.begin(), banners.end(), position), banners.end());
}
