#include "core/CheckInternet.h"
#include "career/UI_Locations.h"
#include "shop/ADRating.h"
#include "garage/UI_Garage_controller.h"
#include "core/startup/StartupFixture.h"

namespace {

struct CheckInternetTest : StartupFixture {};

TEST_F(CheckInternetTest, OnlyAVerifiedNetCountsAsInternetAndTheFlagIsTrueUntilTheFirstFrame) {
  const std::pair<ReachabilityStatus, bool> cases[] = {
      {ReachabilityStatus::NetVerified, true},          {ReachabilityStatus::Offline, false},
      {ReachabilityStatus::Error, false},               {ReachabilityStatus::Mismatch, false},
      {ReachabilityStatus::PendingVerification, false},
  };
  for (const auto& [status, expected] : cases) {
    SCOPED_TRACE(ReachabilityStatusName(status));
    // A fresh world for each row: a CheckInternet left from the previous row would make the new
    // one destroy itself as a later copy.
    Restart(status);
    auto* check = Spawn<CheckInternet>("CheckInternet");
    EXPECT_TRUE(check->Peek());
    Engine::StepFrames(3);  // past the stand-in's first check
    EXPECT_EQ(check->internet(), expected);
  }
}

TEST_F(CheckInternetTest, WithoutAVerifierTheGameIsOffline) {
  // With no service there is no verdict at all, so Status() is empty rather than Offline, and
  // internet() still answers false.
  Reachability::Uninstall();
  auto* check = Spawn<CheckInternet>("CheckInternet");
  Engine::StepFrames(1);
  EXPECT_FALSE(check->internet());
  EXPECT_FALSE(check->Status().has_value());
}

TEST_F(CheckInternetTest, ReadingTheVerdictOnlineLiftsAZeroOfflineAllowanceOnce) {
  ADRating& rating = *GameObject::Create("ADRating")->AddComponent<ADRating>();
  rating.rating = 0;
  auto* check = Spawn<CheckInternet>("CheckInternet");
  Engine::StepFrames(3);
  EXPECT_TRUE(check->internet());
  EXPECT_EQ(rating.rating, rating.numRatingForAdd);
  EXPECT_TRUE(check->internet());
  EXPECT_EQ(rating.rating, rating.numRatingForAdd);  // not 0 any more: left alone

  rating.rating = 0;
  reachability->SetVerdict(ReachabilityStatus::Offline);
  Engine::StepFrames(1);
  EXPECT_FALSE(check->internet());
  EXPECT_EQ(rating.rating, 0);
}

TEST_F(CheckInternetTest, ALaterCopyDestroysItsWholeObject) {
  auto* first = Spawn<CheckInternet>("CheckInternet");
  // The Ref turns false once its object is destroyed, so it can be tested after the frame that
  // removes the copy.
  Ref<GameObject> copy = GameObject::Create("Copy");
  copy->AddComponent<CheckInternet>();
  Engine::StepFrames(1);
  EXPECT_EQ(CheckInternet::instance.Get(), first);
  EXPECT_FALSE(copy);
}

TEST_F(CheckInternetTest, APlayPressCheckedOfflineTakesTheVerdictAndDoesNotLoopBack) {
  reachability->SetVerdict(ReachabilityStatus::Offline);
  auto* check = Spawn<CheckInternet>("CheckInternet");
  Engine::StepFrames(3);
  int presses = 0;
  // Starts true so that the false below can only come from the setter callback; no frame is
  // stepped, so both callbacks run inside the call.
  bool flag = true;
  check->CheckFromPlay([&](bool v) { flag = v; }, [&] { ++presses; });
  EXPECT_FALSE(flag);
  EXPECT_EQ(presses, 1);

  // The locations window's own flag and press, without a selected location.
  UI_Locations& window = *GameObject::Create("Locations")->AddComponent<UI_Locations>();
  window.isCheckInet = true;
  check->Check(false, false, true);
  EXPECT_FALSE(window.isCheckInet);
}

TEST_F(CheckInternetTest, OfflineMenuLoadsSpendTheAllowanceThroughTheInternetCheck) {
  reachability->SetVerdict(ReachabilityStatus::Offline);
  Spawn<CheckInternet>("CheckInternet");
  ADRating& rating = *Spawn<ADRating>("ADRating");
  Spawn<UI_Garage_controller>("Hub");
  Engine::StepFrames(3);
  int warningFrom = 0;
  // Each load costs 5 once its 1 s wait ends: load 1 still shows 50 at 0.9 s and 45 at 1.1 s, and
  // load 10 reaches 0. The warning first shows at load 7, when 20 drops to 15.
  for (int load = 1; load <= 10; ++load) {
    rating.OnSceneLoaded("menu");
    Engine::RunSeconds(0.9);
    EXPECT_EQ(rating.rating, 50 - 5 * (load - 1)) << "the wait is 1 s";
    Engine::RunSeconds(0.2);
    if (rating.warningShown && warningFrom == 0) warningFrom = load;
  }
  EXPECT_EQ(rating.rating, 0);
  EXPECT_EQ(warningFrom, 7);
  // The default of -1 tells a stored zero from a key that was not written.
  EXPECT_EQ(ProgressStore::GetInt("ADRating", -1), 0);

  // Less than one cost is left: 3 - 5 would be -2, but the allowance stops at 0.
  rating.rating = 3;
  rating.OnSceneLoaded("menu");
  Engine::RunSeconds(1.1);
  EXPECT_EQ(rating.rating, 0);

  // Internet back: the next query lifts the zero to one step, and no further.
  reachability->SetVerdict(ReachabilityStatus::NetVerified);
  Engine::StepFrames(3);
  rating.OnSceneLoaded("menu");
  Engine::RunSeconds(1.1);
  EXPECT_EQ(rating.rating, 7);
  rating.OnSceneLoaded("menu");
  Engine::RunSeconds(1.1);
  EXPECT_EQ(rating.rating, 7);
}

}  // namespace
