/*
 * Checks which callbacks LocalAds sends for a load and a show, and in what order. The listener
 * turns each callback into a line in one list, so a single vector comparison covers order, format
 * and count. A test makes its requests, pumps until the list has the expected length, and then
 * compares.
 */
#include "ServicesFixture.h"

namespace {
struct AdLog {
  std::vector<std::string> events;
  int rewards = 0;
  // The callbacks capture this, so the AdLog must stay at the same address for as long as
  // callbacks can arrive.
  AdsListener Listener() {
    AdsListener l;
    auto name = [](AdFormat f) { return f == AdFormat::Rewarded ? std::string("rewarded") : std::string("interstitial"); };
    l.onLoaded = [this, name](AdFormat f) { events.push_back("loaded " + name(f)); };
    l.onFailedToLoad = [this, name](AdFormat f, const ServiceError& e) { events.push_back("no fill " + name(f) + ": " + e.message); };
    l.onOpened = [this, name](AdFormat f) { events.push_back("opened " + name(f)); };
    l.onClosed = [this, name](AdFormat f) { events.push_back("closed " + name(f)); };
    l.onFailedToShow = [this, name](AdFormat f, const ServiceError&) { events.push_back("not shown " + name(f)); };
    l.onRewardEarned = [this](const AdReward&) {
      ++rewards;
      events.push_back("reward");
    };
    return l;
  }
};
}  // namespace

class AdsTest : public ServicesTest {};

TEST_F(AdsTest, RewardedVideoEarnsOrClosesEarlyWithoutReward) {
  struct Case {
    std::optional<RewardedOutcome> scripted;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{std::nullopt, {"loaded rewarded", "opened rewarded", "reward", "closed rewarded"}},
                        Case{RewardedOutcome::ClosedEarly, {"loaded rewarded", "opened rewarded", "closed rewarded"}}}) {
    LocalAds ads;
    AdLog log;
    ads.SetListener(log.Listener());
    // Without a script the video pays the reward and gives four events; the scripted early close
    // gives three.
    if (c.scripted) ads.Script("ShowRewarded").Answer(*c.scripted);
    ads.Load(AdFormat::Rewarded);
    ASSERT_TRUE(Pump([&] { return ads.IsLoaded(AdFormat::Rewarded); }));
    ads.Show(AdFormat::Rewarded);
    EXPECT_FALSE(ads.IsLoaded(AdFormat::Rewarded)) << "a shown video is used up";
    ASSERT_TRUE(Pump([&] { return log.events.size() == c.expected.size(); }));
    // Pump stops as soon as the count is reached, so a few more frames let a surplus event, such
    // as a late reward, spoil the comparison below.
    Frames(5);
    EXPECT_EQ(log.events, c.expected);
    EXPECT_EQ(log.rewards, c.scripted ? 0 : 1);
  }
}

TEST_F(AdsTest, NoFillAndShowingWithoutALoadAnswerFailures) {
  LocalAds ads;
  AdLog log;
  ads.SetListener(log.Listener());
  ads.Show(AdFormat::Interstitial);
  ads.SetFill(false);
  ads.Load(AdFormat::Interstitial);
  // Both failures are awaited together, and the list order must match the order of the requests:
  // Show first, then Load.
  ASSERT_TRUE(Pump([&] { return log.events.size() == 2; }));
  EXPECT_EQ(log.events, (std::vector<std::string>{"not shown interstitial", "no fill interstitial: No fill"}));
  EXPECT_EQ(ads.ShownCount(AdFormat::Interstitial), 0);

  ads.SetMemoryMB(2000);
  ads.SetLink(NetworkLink::NotReachable);
  EXPECT_EQ(ads.DeviceMemoryMB(), 2000);
  EXPECT_EQ(ads.Link(), NetworkLink::NotReachable);
}
