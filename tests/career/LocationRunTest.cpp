// Pressing Play, the run timer and which scene loads count as a location run.
#include "CareerFixture.h"

#include "career/LocationChecker.h"
#include "career/UI_Locations.h"
#include "core/CarSettings.h"
#include "garage/UI_Garage_controller.h"
#include "platform/engine.h"
#include "rewards/FuelTicketController.h"

namespace {

class LocationRunTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    service->LoadData("", "");
    checker = std::make_unique<LocationChecker>();
    service->locationChecker = checker.get();
    window = GameObject::Create("Locations")->AddComponent<UI_Locations>();
    window->locationCurr = service->GetLocationProgress("Location_1_2");
    garageCar.name = "MiJCar";  // the car the garage shows
    CarSettings::instance = &garageCar;
  }
  void TearDown() override {
    checker.reset();
    CareerTest::TearDown();
  }
  // Frames of 1/60 s, the way the game clock steps.
  void RunTimer(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) checker->Advance(1.0f / 60);
  }

  EngineWorld world;
  CarSettings garageCar;
  std::unique_ptr<LocationChecker> checker;
  UI_Locations* window = nullptr;
};

TEST_F(LocationRunTest, PlayIsAllowedByNoAdsOrAllowanceAndRefusedOtherwise) {
  struct Case {
    const char* name;
    bool disableAds;
    int rating;
    bool starts;
  } cases[] = {{"no ads owned, allowance used up", true, 0, true},
               {"allowance left", false, 35, true},
               {"offline, allowance used up", false, 0, false}};
  for (const auto& c : cases) {
    ProgressStore::SetBool("DisableAds", c.disableAds);
    ProgressStore::SetInt("ADRating", c.rating);
    ProgressStore::DeleteKey("curCarName");
    service->ResetCurrInfo();
    EXPECT_EQ(window->Click_Play(), c.starts) << c.name;
    EXPECT_EQ(service->locationCurr != nullptr, c.starts) << c.name;
    EXPECT_EQ(ProgressStore::HasKey("curCarName"), c.starts) << c.name;
  }
}

TEST_F(LocationRunTest, RefusedPlayRearmsTheCheckAfterASecond) {
  ProgressStore::SetInt("ADRating", 0);
  EXPECT_FALSE(window->Click_Play());
  EXPECT_FALSE(window->isCheckInet);
  Engine::RunSeconds(0.5);
  EXPECT_FALSE(window->isCheckInet);
  Engine::RunSeconds(0.6);
  EXPECT_TRUE(window->isCheckInet);
}

TEST_F(LocationRunTest, PlayStoresTheCarAndStartsTheLocation) {
  garageCar.name = "NoSuchCar";
  ASSERT_TRUE(window->Click_Play());
  EXPECT_EQ(ProgressStore::GetString("curCarName"), "NoSuchCar");
  EXPECT_EQ(ProgressStore::GetInt("currenCar", -1), 0);  // no catalogue car carries the name
  EXPECT_EQ(service->locationCurr->Id(), "Location_1_2");
}

TEST_F(LocationRunTest, WithoutAGarageCarPlayKeepsTheStoredCar) {
  CarSettings::instance = nullptr;
  ProgressStore::SetString("curCarName", "MiJeep");
  ASSERT_TRUE(window->Click_Play());
  EXPECT_EQ(ProgressStore::GetString("curCarName"), "MiJeep");
  ProgressStore::DeleteKey("curCarName");
  ProgressStore::DeleteKey("currenCar");
  service->ResetCurrInfo();
  ASSERT_TRUE(window->Click_Play());  // nothing stored: the run picks its own default car
  EXPECT_FALSE(ProgressStore::HasKey("curCarName"));
  EXPECT_FALSE(ProgressStore::HasKey("currenCar"));
}

TEST_F(LocationRunTest, NoFuelTicketShowsTheAlertAndStoresNothing) {
  FuelTicketController fuel;
  fuel.isOnOffline = true;
  fuel.fuel_Single = 0;
  EXPECT_FALSE(window->Click_Play());
  EXPECT_TRUE(window->alertFuelShown);
  EXPECT_FALSE(ProgressStore::HasKey("curCarName"));
  EXPECT_FALSE(service->locationCurr);
}

TEST_F(LocationRunTest, TimerCountsFromTheLastStartAndNotAcrossAContinue) {
  service->locationCurr = service->GetLocationProgress("Location_1_2");  // par 75
  service->carCurr = "MiJCar";
  checker->StartGame();
  RunTimer(30);  // crashed here and restarted
  checker->StartGame();
  RunTimer(20);
  checker->Advance(0);  // paused frames do not count
  RunTimer(20);        // a continue does not restart the timer
  checker->FinishGame();
  auto& loc = Loc("Location_1_2");
  EXPECT_TRUE(loc.isFinished);
  EXPECT_NEAR(loc.time, 40, 0.05);
  EXPECT_EQ(loc.cars, (std::vector<std::string>{"MiJCar"}));
  EXPECT_EQ(loc.stars(), 2);  // finished and below par
  EXPECT_FALSE(checker->isTimerGame);
  EXPECT_EQ(checker->timerGame, 0);
}

TEST_F(LocationRunTest, FinishSetsOnlyItsOwnTaskCounter) {
  ProgressStore::SetInt("level_2EndTaskprogress", 5);
  service->locationCurr = service->GetLocationProgress("Location_1_2");
  checker->StartGame();
  checker->FinishGame();
  EXPECT_EQ(ProgressStore::GetInt("level_2EndTaskprogress"), 1);
  EXPECT_FALSE(ProgressStore::HasKey("level_1EndTaskprogress"));
  EXPECT_FALSE(ProgressStore::HasKey("level_3EndTaskprogress"));
}

TEST_F(LocationRunTest, ASecondFinishOfOneAttemptBringsNoTime) {
  service->locationCurr = service->GetLocationProgress("Location_1_1");
  checker->StartGame();
  RunTimer(61);
  checker->FinishGame();
  checker->FinishGame();  // the timer is stopped and zeroed: no best time of 0
  EXPECT_NEAR(Loc("Location_1_1").time, 61, 0.05);
}

TEST_F(LocationRunTest, OnlyTheStartedSceneCountsAsALocationRun) {
  service->LoadLocationLevel(service->GetLocationProgress("Location_1_3"));
  service->OnSceneLoaded("test_1_3");
  EXPECT_TRUE(service->IsLocationRun());
  service->OnSceneLoaded("test_1_3");  // a restart reloads the same scene
  ASSERT_TRUE(service->locationCurr);
  EXPECT_TRUE(service->IsLocationRun());
  service->OnSceneLoaded("menu");
  EXPECT_TRUE(service->locationCurr);  // the selection stays for the window
  EXPECT_FALSE(service->IsLocationRun());
  service->OnSceneLoaded("level_3");  // an old level played next
  EXPECT_FALSE(service->locationCurr);
  EXPECT_EQ(service->carCurr, "");
}

}  // namespace

#include "career/LocationRunJob.h"

namespace {

TEST_F(LocationRunTest, JobStartsALocationAndReportsWhatTheCareerRecorded) {
  Object::DestroyImmediate(window->gameObject);  // the headless job has no hub window
  std::string error;
  EXPECT_FALSE(LocationRunJob::Start("Location_9_9", &error));
  EXPECT_NE(error.find("unknown location"), std::string::npos);
  ASSERT_TRUE(LocationRunJob::Start("Location_1_1", &error)) << error;
  EXPECT_EQ(service->locationCurr->Id(), "Location_1_1");
  EXPECT_EQ(LocationRunJob::Report("Location_1_1"), "Location_1_1 : 0 stars, best time no time yet");
  checker->StartGame();
  for (int i = 0; i < 61 * 60; ++i) checker->Advance(1.0f / 60);
  checker->FinishGame();
  EXPECT_EQ(LocationRunJob::Report("Location_1_1"), "Location_1_1 : 1 stars, best time 01:01");
}

}  // namespace

#include "core/CheckInternet.h"
#include "platform/reachability/LocalReachability.h"

namespace {

// With the reachability verdict in the world: an online press starts the run
// with no allowance left; an offline one is handed to the check once, which
// presses again and then shows the no-internet window (the check comes first,
// the window after it), and the next press a second later checks again.
TEST_F(LocationRunTest, ConnectivityDecidesWhenNoAllowanceIsLeft) {
  LocalReachabilityConfig config;
  config.verdict = ReachabilityStatus::Offline;
  auto reachability = std::make_shared<LocalReachability>(config);
  Reachability::Install(reachability);
  GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
  Engine::StepFrames(3);
  ProgressStore::SetInt("ADRating", 0);

  auto* hub = GameObject::Create("Hub")->AddComponent<UI_Garage_controller>();
  hub->winNoInet = GameObject::Create("winNoInet", hub->transform);
  hub->winNoInet->SetActive(false);
  {
    EXPECT_FALSE(window->Click_Play());
    EXPECT_TRUE(hub->winNoInet->ActiveSelf());
    EXPECT_FALSE(window->isCheckInet);  // the check's verdict
    EXPECT_FALSE(service->locationCurr);
    EXPECT_FALSE(ProgressStore::HasKey("curCarName"));
  }
  Engine::RunSeconds(1.1);
  EXPECT_TRUE(window->isCheckInet);

  reachability->SetVerdict(ReachabilityStatus::NetVerified);
  Engine::RunSeconds(3);
  ASSERT_TRUE(CheckInternet::instance->Peek());
  EXPECT_TRUE(window->Click_Play());
  EXPECT_EQ(service->locationCurr->Id(), "Location_1_2");
  Reachability::Uninstall();
}

}  // namespace
