/*
 * Tests the shop's timed offers on a clock that the tests move by hand: starter and big offers,
 * the rotating car, the bundle, offer chains, the online pack and the American offer. End times,
 * visit counts and ownership live in the stores, so a new controller picks up where the last one
 * stopped. Most tests set up that stored state, call Init or Tick, and read which windows and
 * buttons are active. Windows that want to open by themselves can go through a shared queue, which
 * shows them in turn.
 */
#include "PurchaseFixture.h"

#include "core/stores/SettingsStore.h"
#include "online/ABTest.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/ActiveOffersController.h"
#include "shop/AmericanOfferController.h"
#include "shop/BeginOfferController.h"
#include "shop/OfferCarManager.h"
#include "shop/OfferEndTime.h"
#include "shop/OffersController.h"
#include "shop/OnlineOfferController.h"
#include "shop/UIOfferData.h"

namespace {

constexpr int64_t kNow = 1714554000;  // 2024-05-01 09:00, the offer clock on UTC
constexpr int64_t kHour = 3600;

class OffersTest : public PurchaseTest {
 protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // A zero offset keeps the offer clock the same on machines in different time zones.
    DeviceClock::SetUtcOffset(0);
    DeviceClock::SetFixed(kNow);
    queue = GameObject::Create("queue")->AddComponent<ActiveOffersController>();
    queue->Awake();
  }
  void TearDown() override {
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
    PurchaseTest::TearDown();
  }
  // Windows and buttons start inactive, so one found active later was opened by the controller
  // under test.
  static GameObject* Hidden(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->SetActive(false);
    return o;
  }
  // A starter controller as the hub holds it, on its visit's start.
  BeginOfferController* Begin() {
    auto* begin = GameObject::Create("beginOffer")->AddComponent<BeginOfferController>();
    begin->btnOpenOffer = Hidden("btnOpenOffer");
    begin->btnOpenOfferType2 = Hidden("btnOpenOfferType2");
    begin->btnOpenBigOffer = Hidden("btnOpenBigOffer");
    begin->winOffer = {Hidden("winOffer_0"), Hidden("winOffer_1")};
    begin->winOfferType2 = Hidden("winOfferType2");
    begin->winBigOffer = Hidden("winBigOffer");
    // Replaced on each call, so bigTimer refers to the countdown of the latest controller only.
    bigTimer = GameObject::Create("bigTimer")->AddComponent<Text>();
    begin->timersBigOffer = {bigTimer};
    // Called by hand in the engine's order, so the controller is ready without stepping a frame.
    begin->Awake();
    begin->Start();
    return begin;
  }
  ActiveOffersController* queue = nullptr;
  Text* bigTimer = nullptr;
};

TEST(OfferEndTimeTest, CountdownAndChainFactor) {
  // 90061 s is 25 h, 1 min and 1 s: hours run past 24 instead of turning into days, parts are not
  // padded with zeros, and a negative rest shows as zero.
  EXPECT_EQ(OfferEndTime::Countdown(90061), "25:1:1");
  EXPECT_EQ(OfferEndTime::Countdown(59), "0:0:59");
  EXPECT_EQ(OfferEndTime::Countdown(-5), "0:0:0");
  // Within range the factors match 100 / (100 - sale) cut to a whole number: 60 gives 2.5 and so
  // 2, 75 gives 4, 30 gives 1.43 and so 1. A sale of 100 would divide by zero; it and -1 fall back
  // to 1.
  for (auto [sale, factor] : {std::pair{50, 2}, {60, 2}, {75, 4}, {30, 1}, {100, 1}, {-1, 1}})
    EXPECT_EQ(OfferEndTime::ChainFactor(sale), factor) << sale;
}

TEST_F(OffersTest, StarterOffersFollowTimeExperienceAndOwnership) {
  BeginOfferController* begin = Begin();
  begin->Init();
  // One pass stamps all the ends: 24 hours for the first starter, 48 for the second and for the
  // big offer.
  EXPECT_EQ(ProgressStore::GetLong("timeCloseOffer", 0), kNow + 86400);
  EXPECT_EQ(ProgressStore::GetLong("timeCloseOfferType2", 0), kNow + 172800) << "stamped in the same first pass";
  EXPECT_EQ(ProgressStore::GetLong("timeCloseBigOffer", 0), kNow + 172800);
  EXPECT_TRUE(begin->offerActive);
  EXPECT_FALSE(begin->offerT2Active) << "the second starter waits for the first";
  EXPECT_TRUE(begin->offerBigActive);

  struct Case {
    int64_t at;
    int exp;
    bool starter, second;
  };
  // Time and experience each move the player on. After 25 h, or with 39999 experience at the
  // start, the second starter takes over from the first; after 49 h, or with 60000 experience,
  // neither is left. A clock set back a day keeps the first one running.
  for (const Case& c : {Case{kNow + 25 * kHour, 0, false, true}, Case{kNow + 49 * kHour, 0, false, false},
                        Case{kNow, 39999, false, true}, Case{kNow - 24 * kHour, 0, true, false},
                        Case{kNow + 10 * kHour, 60000, false, false}}) {
    DeviceClock::SetFixed(c.at);
    ProgressStore::SetInt("exp", c.exp);
    begin->Init();
    EXPECT_EQ(begin->offerActive, c.starter) << c.at - kNow << " s, exp " << c.exp;
    EXPECT_EQ(begin->offerT2Active, c.second) << c.at - kNow << " s, exp " << c.exp;
    EXPECT_EQ(begin->btnOpenOfferType2->ActiveSelf(), c.second);
  }
  // Time and experience go back to values that allowed the first starter, so only the purchase can
  // explain that both are gone.
  DeviceClock::SetFixed(kNow);
  ProgressStore::SetInt("exp", 0);
  ProgressStore::SetBool("starterPack", true);
  begin->Init();
  EXPECT_FALSE(begin->offerActive || begin->offerT2Active) << "a bought starter ends both";
}

TEST_F(OffersTest, StarterExpiringMidVisitKeepsTheBigCountdownRunning) {
  BeginOfferController* begin = Begin();
  begin->Init();
  begin->winOffer[0]->SetActive(true);
  // One second past the first starter's end leaves the big offer 172800 - 86401 = 86399 s, which
  // reads 23:59:59.
  DeviceClock::SetFixed(kNow + 86401);
  begin->Tick();
  EXPECT_FALSE(begin->btnOpenOffer->ActiveSelf());
  EXPECT_FALSE(begin->winOffer[0]->ActiveSelf());
  EXPECT_EQ(bigTimer->text, "23:59:59");
  // A second tick shows that the countdown goes on after the starter has closed, not just on the
  // tick that closed it.
  DeviceClock::SetFixed(kNow + 86402);
  begin->Tick();
  EXPECT_EQ(bigTimer->text, "23:59:58");
}

TEST_F(OffersTest, TheWindowOfferTestReachesTheStarterOffers) {
  Begin();
  LogCapture log;
  // An unrelated test is applied first to show that the starter offers react to the window-offer
  // test alone.
  ABTest("Test_FreeCar", "Variant", 100, "").SetActiveAsApplied();
  EXPECT_FALSE(log.Contains("window-offer test applied"));
  ABTest("Test_WindowOffer2", "Variant", 100, "").SetActiveAsApplied();
  EXPECT_TRUE(log.Contains("window-offer test applied"));
}

TEST_F(OffersTest, VisitsPopTheOffersUpOnTheFifthAndEighth) {
  std::vector<int> popups;
  for (int visit = 0; visit < 12; ++visit) {
    // Every visit gets a new controller; the visit count carries over only because it is stored.
    BeginOfferController* begin = Begin();
    begin->Init();
    begin->Init();  // a second Init on the same visit opens nothing more
    if (begin->opened) popups.push_back(begin->countOpenMenu);
    Object::Destroy(begin->gameObject);
  }
  // Visits 1..8, then 5, 6, 7, 8 again: popups on 5 and 8 (8 is stored as 4).
  EXPECT_EQ(popups, (std::vector<int>{5, 4, 5, 4}));
}

TEST_F(OffersTest, QueueShowsWindowsOneAfterAnother) {
  GameObject* a = Hidden("a");
  GameObject* b = Hidden("b");
  queue->OpenNext(nullptr);  // empty: nothing
  queue->AddOfferWindows(a);
  queue->AddOfferWindows(b);
  // Queued a second time, which must not add another entry: the size stays at two.
  queue->AddOfferWindows(a);
  EXPECT_EQ(queue->activeOffers.size(), 2u);
  queue->OpenNext(Hidden("elsewhere"));
  EXPECT_TRUE(a->ActiveSelf()) << "a window not queued: the first is shown again";
  a->SetActive(false);
  // Passing the window just closed takes it off the queue and shows the next one, so closing the
  // last window leaves the queue empty.
  queue->OpenNext(a);
  EXPECT_TRUE(b->ActiveSelf());
  queue->OpenNext(b);
  EXPECT_TRUE(queue->activeOffers.empty());
}

TEST_F(OffersTest, CarOfferRotatesEveryTwelveHours) {
  Start();
  // The last field is the progress key that marks the car as owned; setting it further down stands
  // for a purchase.
  iap->offers = {{"A", "qz_a", "", "CarA"}, {"B", "qz_b", "", "CarB"}, {"C", "qz_c", "", "CarC"}};
  auto* manager = GameObject::Create("carOffer")->AddComponent<OfferCarManager>();
  manager->windowOffer = Hidden("winCarOffer");
  manager->Initialization();
  EXPECT_EQ(manager->curOffer, "A");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // One second more than the 12-hour period. Each tick starts a new period from the current
    // time, so the same step always passes the next end too, and after C the turn comes back to A.
    DeviceClock::Advance(43201);
    manager->Tick();
    seen.push_back(manager->curOffer);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(ProgressStore::GetLong("timeCloseCarOffer", 0), OfferEndTime::Now() + 43200);

  // The current car bought, seen by a fresh menu: a new period with the first left.
  DeviceClock::Advance(100);
  // The stored offer is A again by now, so owning its car forces a new choice on the next menu.
  ProgressStore::SetBool("CarA", true);
  auto* fresh = GameObject::Create("carOffer2")->AddComponent<OfferCarManager>();
  fresh->Initialization();
  EXPECT_EQ(fresh->curOffer, "B");
  EXPECT_EQ(ProgressStore::GetLong("timeCloseCarOffer", 0), OfferEndTime::Now() + 43200);

  // Bought on the screen that located it: the car now in its place keeps the time.
  const int64_t end = ProgressStore::GetLong("timeCloseCarOffer", 0);
  ProgressStore::SetBool("CarB", true);
  // The same controller had already settled on B. Skipping to C leaves the stored end alone, so
  // buying a car does not lengthen the offer.
  fresh->Initialization();
  EXPECT_EQ(fresh->curOffer, "C");
  EXPECT_EQ(ProgressStore::GetLong("timeCloseCarOffer", 0), end);

  ProgressStore::SetBool("CarC", true);
  fresh->Initialization();
  EXPECT_FALSE(fresh->isInit);
  fresh->Buy();  // the stored offer is C, which the store still sells
  // Forgets the request sent by the purchase above, so the check below sees only what the next
  // call sends.
  store->Scripts().ClearRequests();
  ProgressStore::SetString("curCarOffer", "");
  LogCapture log;
  fresh->Buy();
  EXPECT_TRUE(store->Scripts().Requests("Purchase").empty());
  EXPECT_TRUE(log.Contains("no car is on offer"));
}

TEST_F(OffersTest, BundleShowsOnceAndNeverWithAnOfferCarOwned) {
  Start();
  iap->offers = {{"HEAVYDUTY", "qz_heavyduty", "", "HeavyDuty"}, {"LUXARYHMR", "qz_luxaryhmr", "", "LuxaryHMR"}};
  GameObject* bundle = Hidden("winAllOfferCars");
  // Each call stands for one menu visit with a new manager and reports whether the bundle window
  // is open afterwards.
  auto run = [&] {
    auto* m = GameObject::Create("carOffer")->AddComponent<OfferCarManager>();
    m->windowOfferAllCars = bundle;
    m->Start();
    m->Initialization();
    return bundle->ActiveSelf();
  };
  // One short of the value that marks the bundle as shown. The visit that opens it stores 2, and a
  // later visit that finds 2 leaves it closed.
  ProgressStore::SetInt("showallOfferCars", 1);
  // This car is not in the list set above, yet owning it still holds the bundle back.
  ProgressStore::SetBool("BigRadioCar", true);
  EXPECT_FALSE(run());
  ProgressStore::SetBool("BigRadioCar", false);
  EXPECT_TRUE(run());
  EXPECT_EQ(ProgressStore::GetInt("showallOfferCars", 0), 2);
  bundle->SetActive(false);
  EXPECT_FALSE(run());
}

TEST_F(OffersTest, ChainsActivateSuccessorsWithoutLooping) {
  auto* chains = GameObject::Create("chains")->AddComponent<OffersController>();
  auto offer = [](std::string id, bool autoActivate, std::vector<std::string> next) {
    Offer o;
    o.ID = id;
    o.name = id;
    // Offer times are in hours: an offer started at kNow is stored with its end at kNow + 3600.
    o.time = 1;
    o.autoActivate = autoActivate;
    o.nextOfferID = std::move(next);
    o.buttons = {GameObject::Create("btn" + id)->AddComponent<UIOfferData>()};
    return o;
  };
  // A runs out and names B and C; C names A back and itself; D is unknown.
  chains->offers = {offer("A", true, {"B", "C"}), offer("B", false, {}), offer("C", false, {"A", "C", "D"})};
  // A's end is already a second in the past, so the first Init finds it expired and moves on to
  // its successors.
  ProgressStore::SetLong("OC_timeCloseA", kNow - 1);
  chains->Init();
  EXPECT_FALSE(chains->offers[0].active);
  EXPECT_TRUE(chains->offers[1].active && chains->offers[2].active) << "two successors run in parallel";
  EXPECT_EQ(ProgressStore::GetLong("OC_timeCloseB", 0), kNow + kHour);
  EXPECT_EQ(chains->offers[1].buttons[0]->ID, "B");
  // C ends mid-visit: hidden now; its successors (A again, itself, the unknown D) start at the next check.
  DeviceClock::SetFixed(kNow + kHour + 1);
  // A tick only hides what has run out; the successors are left for Init, so D is not stored as
  // active yet.
  chains->Tick();
  EXPECT_FALSE(chains->offers[2].active);
  EXPECT_FALSE(ProgressStore::GetBool("OC_activeD", false));
  // Init is meant to run once per visit, so the flag is reset to stand for the next one.
  chains->isInit = false;
  chains->Init();  // the cycles end: each offer is checked once in the pass
  EXPECT_TRUE(ProgressStore::GetBool("OC_activeD", false)) << "an unknown successor is stored active";

  OffersController bad;
  bad.offers = {offer("X", true, {})};
  // A sale of 100 and a time of 0 are separate mistakes in the set-up, so one offer reports two
  // problems.
  bad.offers[0].valueSale = 100;
  bad.offers[0].time = 0;
  EXPECT_EQ(bad.Problems().size(), 2u);
}

TEST_F(OffersTest, OnlinePackPopsUpOnEverySecondOpening) {
  Start();
  GameObject* menu = Hidden("winMPv2");
  // A child of the menu, so it is enabled whenever the menu opens; that is what counts an opening.
  auto* online = GameObject::Create("onlineOffer", menu->transform)->AddComponent<OnlineOfferController>();
  online->window = Hidden("winOnlinePack");
  online->price = GameObject::Create("price")->AddComponent<Text>();
  // The opening that makes the count 4 shows nothing and the one that makes it 5 shows the pack,
  // so the pop-up falls on odd counts.
  SettingsStore::SetInt("countOpenMP", 3);
  menu->SetActive(true);
  EXPECT_FALSE(online->window->ActiveSelf());
  EXPECT_EQ(SettingsStore::GetInt("countOpenMP", 0), 4);
  menu->SetActive(false);
  menu->SetActive(true);
  EXPECT_TRUE(online->window->ActiveSelf());
  EXPECT_EQ(online->price->text, store->Product("ONLINE")->priceText);
  // Closed before the purchase, so a window found open at the end could only come from a new
  // pop-up.
  online->window->SetActive(false);
  Buy("ONLINE");
  // Two openings cover an odd and an even count, so one of them would have shown the pack had it
  // not been owned.
  for (int i = 0; i < 2; ++i) {
    menu->SetActive(false);
    menu->SetActive(true);
  }
  EXPECT_FALSE(online->window->ActiveSelf()) << "an owned pack never pops up";
}

TEST_F(OffersTest, AmericanOfferEndsOnPurchaseOrTime) {
  auto* american = GameObject::Create("americanOffer")->AddComponent<AmericanOfferController>();
  american->window = Hidden("winAmericanOffer");
  american->btn = Hidden("btnAmericanOffer");
  american->Start();
  EXPECT_TRUE(american->btn->ActiveSelf());
  EXPECT_EQ(queue->First(), american->window.Get());
  // 259200 s is three days after the start, by which time the button has to be gone.
  DeviceClock::SetFixed(kNow + 259200);
  american->Tick();
  EXPECT_FALSE(american->btn->ActiveSelf()) << "hidden once its end passes";
  // The clock returns to within the offer, so the purchase alone has to end it. It must also take
  // the window off the queue, or the menu could still open it.
  DeviceClock::SetFixed(kNow);
  ProgressStore::SetBool("americanOffer", true);
  american->Init();
  EXPECT_FALSE(american->btn->ActiveSelf());
  EXPECT_EQ(queue->First(), nullptr);
}

}  // namespace
