// Adverts on the real screens: the consent window of the menu scene, the
// personalisation it allows, banners, the load retry, the overlay order across
// screens and handlers that go with their scene.
#include "shop/AdsBanner.h"
#include "shop/RewardWorking.h"
#include "shop/admanager.h"
#include "shop/gdrp.h"

#include "core/stores/SettingsStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_UI.h"
#include "platform/ads/LocalAds.h"
#include "platform/device.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "run/UI_Controller.h"

#include <gtest/gtest.h>

namespace {

// Writes down, in order, which advert block panel was shown.
std::vector<std::string>& Shown() {
  // One list shared by the whole test program, which is why SetUp empties it.
  static std::vector<std::string> shown;
  return shown;
}
// Notes its object's name each time the object becomes active, turning the order of activation
// into a list a test can compare.
class BlockRecorder : public Component {
 public:
  void OnEnable() override { Shown().push_back(gameObject->name); }
};

// Runs the real screens on the engine with a local advert network in place of a live one. The
// network is installed before any service exists, and TearDown shuts the engine down while it is
// still there.
class AdvertScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Shown().clear();
    LocalAdsConfig config;
    config.memoryMB = 4000;
    config.link = NetworkLink::LocalArea;
    network = std::make_shared<LocalAds>(config);
    Ads::Install(network);
  }
  void TearDown() override {
    Engine::Shutdown();
    Ads::Uninstall();
    Device::Reset();
  }
  // The boot scene's advert services, kept across scene loads.
  void StartServices() {
    GameObject* services = GameObject::Create("Ads");
    reward = services->AddComponent<RewardWorking>();
    ads = services->AddComponent<admanager>();
    // A few frames let the services start and make their first load, so tests begin with loading
    // already under way.
    Engine::StepFrames(3);
  }
  // The menu scene with its consent window; true when it is shown.
  bool LoadMenu() {
    // These checks are EXPECT rather than ASSERT because the fatal kind cannot be used in a
    // function that returns a value. A missing window therefore also has to yield false below.
    EXPECT_TRUE(SceneManager::LoadScene("menu"));
    Engine::StepFrames(2);
    GameObject* win = At("Win");
    EXPECT_NE(win, nullptr);
    return win != nullptr && win->ActiveInHierarchy();
  }
  // An object under the consent window by its path below Hub/gdrp, shown or hidden.
  GameObject* At(const std::string& path) {
    GameObject* root = GameObject::Find("Hub/gdrp");
    // The search goes through the parent's transform so that hidden panels are found as well; a
    // missing root or path gives null.
    Transform* t = root != nullptr ? root->transform->Find(path) : nullptr;
    return t != nullptr ? t->gameObject : nullptr;
  }
  // Null when the object or its button is missing. Tests click the result directly, so the path
  // has to exist by then.
  Button* ButtonAt(const std::string& path) {
    GameObject* g = At(path);
    return g != nullptr ? g->GetComponent<Button>() : nullptr;
  }
  // One flag per advert served, in the order they were served.
  std::vector<bool> Personalised() const {
    std::vector<bool> out;
    for (const ServedAd& ad : network->Served()) out.push_back(ad.personalised);
    return out;
  }

  EngineWorld world;
  ScopedDeviceStorage storage;
  std::shared_ptr<LocalAds> network;
  // Both stay null until StartServices has run.
  RewardWorking* reward = nullptr;
  admanager* ads = nullptr;
};

TEST_F(AdvertScreensTest, ConsentWindowShowsUntilAgreedAndOnlyThenAdvertsArePersonalised) {
  struct Case {
    std::optional<int> stored;
    bool windowShown;
  };
  // Only a stored 1 counts as consent; an absent value, 0 and 2 all bring the window up.
  for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{2, true}, Case{1, false}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Each round starts over: the old services go with the engine, and a new network makes the
    // served list hold this round's advert alone.
    Engine::Shutdown();
    SettingsStore::DeleteAll();
    if (c.stored) SettingsStore::SetInt("agree_new", *c.stored);
    network = std::make_shared<LocalAds>(LocalAdsConfig{.memoryMB = 4000, .link = NetworkLink::LocalArea});
    Ads::Install(network);
    StartServices();
    EXPECT_EQ(LoadMenu(), c.windowShown);
    ads->ShowGenericVideoAd();
    Engine::StepFrames(3);
    // Exactly one advert, personalised only if the window stayed away: a stored 2 gives a single
    // false, a stored 1 a single true.
    EXPECT_EQ(Personalised(), std::vector<bool>{!c.windowShown});
  }
}

TEST_F(AdvertScreensTest, AgreeingMidSessionPersonalisesTheNextAdvertAndDecliningKeepsThemPlain) {
  StartServices();
  ASSERT_TRUE(LoadMenu());
  // Declining does not leave the game at once; it opens the exit panel, from which Back returns to
  // the consent window.
  ASSERT_TRUE(ButtonAt("Win/Decline")->Click());
  EXPECT_TRUE(At("Exit")->ActiveInHierarchy());
  ads->ShowGenericVideoAd();
  Engine::StepFrames(10);  // shown, closed, and the next one loaded
  ASSERT_TRUE(ButtonAt("Exit/Back")->Click());
  EXPECT_FALSE(At("Exit")->ActiveInHierarchy());

  ASSERT_TRUE(ButtonAt("Win/Privacy")->Click());
  ASSERT_TRUE(ButtonAt("Win/Terms")->Click());
  // The links are requests recorded by the device in the order of the clicks, so both can be
  // compared without opening a browser.
  ASSERT_EQ(Device::Requests().size(), 2u);
  EXPECT_EQ(Device::Requests()[0].argument, "https://example.com/dustline/privacy");
  EXPECT_EQ(Device::Requests()[1].argument, "https://example.com/dustline/terms");

  ASSERT_TRUE(ButtonAt("Win/Agree")->Click());  // agrees, then an unpaced interstitial
  Engine::StepFrames(3);
  EXPECT_FALSE(At("Win")->ActiveInHierarchy());
  EXPECT_EQ(SettingsStore::GetInt("agree_new", 0), 1);
  // The second advert was loaded before the player agreed and is still served personalised, so
  // consent counts at the time of showing and not of loading.
  EXPECT_EQ(Personalised(), (std::vector<bool>{false, true}));
  // The next start shows no window.
  EXPECT_FALSE(LoadMenu());
}

TEST_F(AdvertScreensTest, ExitPanelQuitsTheGame) {
  StartServices();
  ASSERT_TRUE(LoadMenu());
  ButtonAt("Win/Decline")->Click();
  ButtonAt("Exit/Quit")->Click();
  // The device only records the request, so the test process carries on.
  EXPECT_TRUE(Device::QuitRequested());
}

TEST_F(AdvertScreensTest, NoFillLoadsAreAskedAgainOnlyAfterFiveSeconds) {
  // Set before the services start, so that their very first load already comes back empty.
  network->SetFill(false);
  auto loads = [&] { return network->Scripts().CountOf("LoadInterstitial"); };
  StartServices();
  const size_t first = loads();
  EXPECT_EQ(first, 1u);
  // With the start-up frames this stays below five seconds. One more second passes the limit once,
  // so exactly one further load is expected.
  Engine::RunSeconds(4.5);
  EXPECT_EQ(loads(), first);
  Engine::RunSeconds(1);
  EXPECT_EQ(loads(), first + 1);
}

TEST_F(AdvertScreensTest, BannerFollowsItsHolderUnlessAdvertsWereRemoved) {
  for (int removed : {0, 1}) {
    SettingsStore::SetInt("RemoveAds", removed);
    GameObject* holder = GameObject::Create("Banner");
    // Inactive while the component is added, so the position is set before the banner is first
    // enabled.
    holder->SetActive(false);
    holder->AddComponent<AdsBanner>()->position = BannerPosition::TopRight;
    holder->SetActive(true);
    EXPECT_EQ(network->VisibleBanners().size(), removed ? 0u : 1u) << removed;
    holder->SetActive(false);
    EXPECT_TRUE(network->VisibleBanners().empty()) << removed;
    // Destroyed at once so that this holder cannot affect the count of the next round.
    Object::DestroyImmediate(holder);
  }
}

// The three screens are created as race, run, hub, yet the overlay must reach them as race, hub,
// run. The expected order therefore cannot come from the order of creation.
TEST_F(AdvertScreensTest, OverlayReachesEveryScreenInOrderAndLeavesAfterTheVideo) {
  StartServices();
  GameObject* race = GameObject::Create("Race");
  MP_UI* raceUi = race->AddComponent<MP_UI>();
  GameObject* raceBlock = GameObject::Create("RaceBlock", race->transform);
  raceBlock->AddComponent<BlockRecorder>();
  raceBlock->SetActive(false);
  raceUi->rewardedBlock = raceBlock;
  GameObject* run = GameObject::Create("Run");
  UI_Controller* runUi = run->AddComponent<UI_Controller>();
  GameObject* runBlock = GameObject::Create("RunBlock", run->transform);
  runBlock->AddComponent<BlockRecorder>();
  runBlock->SetActive(false);
  runUi->rewardedBlock = runBlock;
  UI_Garage_controller* hub = GameObject::Create("Hub")->AddComponent<UI_Garage_controller>();
  GameObject* hubBlock = GameObject::Create("HubBlock", hub->transform);
  hubBlock->AddComponent<BlockRecorder>();
  hubBlock->SetActive(false);
  hub->rewardedBlock = hubBlock;
  Engine::StepFrames(1);

  int paid = 0;
  // Tied to the race object as its owner, which is what lets the event drop the handler when that
  // object goes.
  reward->AdsFinished.Add(race, "Grant", [&] { ++paid; });
  // Each block was active when its recorder was added, so names noted during the set-up are thrown
  // away before the request.
  Shown().clear();
  reward->ShowRewardedAds();  // the screens' own BeginAds, race before hub before run
  EXPECT_EQ(Shown(), (std::vector<std::string>{"RaceBlock", "HubBlock", "RunBlock"}));
  EXPECT_TRUE(hubBlock->ActiveSelf());
  Engine::StepFrames(3);  // the video plays and pays
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(raceBlock->ActiveSelf());
  // The overlay is still up on the frames that pay and goes within the next quarter second.
  Engine::RunSeconds(0.25);
  EXPECT_FALSE(raceBlock->ActiveSelf());
  EXPECT_FALSE(runBlock->ActiveSelf());

  // A handler owned by a race object goes with the race scene.
  reward->AdsFinished.Add(race, "Grant", [&] { ++paid; });
  ASSERT_TRUE(SceneManager::LoadScene("empty"));
  Engine::StepFrames(1);
  // Raises the event directly after the scene change. The count stays at 1 because the handler
  // left with its owner, while the advert service itself lives on.
  reward->RewardedFinished();
  EXPECT_EQ(paid, 1);
}

}  // namespace
