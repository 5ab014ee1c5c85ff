// The league window, its rows and popups, and the ghost-car parts of a league run.

#include "multiplayer/UI_League.h"

#include "core/AvatarData.h"
#include "core/CheckInternet.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/LeagueReplayController.h"
#include "multiplayer/LeagueReplayGhost.h"
#include "multiplayer/LeagueReplayVehicle.h"
#include "multiplayer/UI_LeagueItem.h"
#include "multiplayer/UI_LeagueReward.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/reachability/LocalReachability.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Board = LeagueController::Board;

TEST(LeagueTexts, TimerSeasonAndPlaces) {
  // The fields are days, hours, minutes and seconds. Days grow past two digits when needed, as in
  // 100, and a negative remainder is shown as zero.
  const std::pair<int64_t, const char*> timers[] = {{86400 + 2 * 3600 + 3 * 60 + 4, "01:02:03:04"},
                                                    {100 * 86400, "100:00:00:00"},
                                                    {0, "00:00:00:00"},
                                                    {-50, "00:00:00:00"}};
  for (const auto& [seconds, text] : timers) EXPECT_EQ(UI_League::TimeText(seconds), text) << seconds;
  // The season is the board version minus 19, so 27 gives 8. Version 0 would give -19 and is
  // raised to 1.
  for (auto [version, season] : std::vector<std::pair<int, int>>{{20, 1}, {27, 8}, {0, 1}})
    EXPECT_EQ(UI_League::SeasonNumber(version), season) << version;
  // An upper bound of 0 means an open range, giving 11+, and a lower bound of 0 shows the upper
  // one alone. Equal bounds are still written as a range.
  const std::tuple<int, int, const char*> places[] = {{1, 1, "1-1"}, {2, 3, "2-3"}, {11, 0, "11+"}, {0, 5, "5"}};
  for (const auto& [from, to, text] : places) EXPECT_EQ(UI_LeagueItem::PlaceText(from, to), text);
  // Every percent sign is replaced, not just the first.
  EXPECT_EQ(UI_LeagueReward::PlaceText("% of %!", 3), "3 of 3!");
}

// The countdown compares the game clock's local time with the UTC reset.
TEST(LeagueTexts, TheCountdownIsInUtcWhateverTheTimeZone) {
  EngineWorld world;
  DeviceClock::SetFixed(1'800'000'000);
  // Nine hours ahead of UTC, so the local clock reads 32400 seconds more than the fixed time.
  DeviceClock::SetUtcOffset(9 * 3600);
  auto* clock = GameObject::Create("Clock")->AddComponent<GameClock>();
  clock->isInitialized = true;
  clock->now = GameDateTime::FromUnix(DeviceLocalUnixTime());
  // The reset is one hour away in UTC. Had the offset not been taken out, the difference would be
  // 3600 - 32400, below zero, and the text would read 00:00:00:00.
  const auto left = UI_League::SecondsTo(1'800'000'000 + 3600);
  ASSERT_TRUE(left);
  EXPECT_EQ(UI_League::TimeText(*left), "00:01:00:00");
  // Until the game clock is initialised there is no time to compare with, so the result is empty
  // rather than zero.
  clock->isInitialized = false;
  EXPECT_FALSE(UI_League::SecondsTo(1'800'000'000));
  // The device clock is shared state, so the offset and the fixed time are undone before the next
  // test.
  DeviceClock::SetUtcOffset(std::nullopt);
  DeviceClock::UseSystem();
}

// Builds a league window by hand with the parts UpdateWindow and Tick write to, next to a
// controller that has loaded the league table. Board requests are recorded in boardsAsked instead
// of being made.
struct LeagueWindowTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  LeagueController* league = nullptr;
  UI_League* window = nullptr;
  std::vector<std::string> boardsAsked;
  void SetUp() override {
    league = GameObject::Create("League")->AddComponent<LeagueController>();
    ASSERT_TRUE(league->LoadLeagues(std::string(DUSTLINE_DATA_DIR) + "/catalogue/leagues.json"));
    league->myPlayerId = [] { return std::string("me"); };
    // Keeps the allowCache argument as a word, so a test can tell a forced reload from one that
    // may use the cache.
    league->getMyLeaderboard = [this](bool allowCache) { boardsAsked.push_back(allowCache ? "cache" : "fresh"); };
    GameObject* root = GameObject::Create("winLeague");
    root->SetActive(false);  // as in the hub: shown only by its button
    window = root->AddComponent<UI_League>();
    window->go_Players = GameObject::Create("go_Players", root->transform);
    window->go_Rewards = GameObject::Create("go_Rewards", root->transform);
    window->tr_PlayersParent = window->go_Players->transform;
    window->tr_RewardsParent = window->go_Rewards->transform;
    const auto text = [&](const char* name) { return GameObject::Create(name, root->transform)->AddComponent<Text>(); };
    window->my_Pos = text("my_Pos");
    window->my_Stat = text("my_Stat");
    window->txt_Season = text("txt_Season");
    window->txt_Timer = text("txt_Timer");
    // The tab markers are plain objects that share one name, so the tests reach them through the
    // window's fields and never by lookup.
    for (auto* field : {&window->stateBtn_Bronze_0, &window->stateBtn_Bronze_1, &window->stateBtn_Silver_0,
                        &window->stateBtn_Silver_1, &window->stateBtn_Gold_0, &window->stateBtn_Gold_1,
                        &window->stateBtn_Platinum_0, &window->stateBtn_Platinum_1, &window->stateBtn_Top,
                        &window->stateBtn_Reward})
      *field = GameObject::Create("state", root->transform);
  }
  // Lists the row objects in child order, which is the order in which the window shows them.
  std::vector<std::string> Rows() const {
    std::vector<std::string> names;
    for (Transform* child : window->go_Players->transform->Children()) names.push_back(child->gameObject->name);
    return names;
  }
};

TEST_F(LeagueWindowTest, RowsOwnLineTabsAndSeason) {
  league->stat = {{"Bronze", 500}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  league->myLeague = league->GetLeagueInfo("Bronze");
  // The own line comes from this board, separate from the one being shown: the player is not on
  // the Silver board below, yet gets place 2 and 500 points.
  league->myLeagueInfoAround = Board{{{"r", "Rival", 0, 900}, {"me", "Me", 1, 500}}, 27, {}};
  // The entry with 0 points gets no row, and numbering runs on without a gap: three entries give
  // Row_0 and Row_1.
  window->UpdateWindow(*league->GetLeagueInfo("Silver"),
                       Board{{{"a", "A\x01very long name of a rival driver", 0, 1500}, {"z", "Zero", 1, 0}, {"b", "B", 2, 1200}}, 27, {}});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Row_0", "Row_1"}));
  auto* first = window->go_Players->transform->Children()[0]->gameObject->GetComponent<UI_LeagueItem>();
  // The control character is removed before the cut, so the 25 characters are counted over visible
  // text.
  EXPECT_EQ(first->playerName->text, "Avery long name of a riva");  // plain, 25 characters
  EXPECT_EQ(first->playerPos->text, "1");
  EXPECT_EQ(window->my_Pos->text, "2");
  EXPECT_EQ(window->my_Stat->text, "500");
  EXPECT_EQ(window->txt_Season->text, "8");
  // The _0 object marks the league on show and the _1 object a league that is not. Silver is open,
  // so Bronze shows its _1 state even though it is the player's own league.
  EXPECT_TRUE(window->stateBtn_Silver_0->ActiveSelf());
  EXPECT_FALSE(window->stateBtn_Silver_1->ActiveSelf());
  EXPECT_TRUE(window->stateBtn_Bronze_1->ActiveSelf());
  EXPECT_FALSE(window->stateBtn_Bronze_0->ActiveSelf());

  // A rebuild leaves no old row; the own line stays when the board lacks the player.
  league->myLeagueInfoAround = Board{{{"r", "Rival", 0, 900}}, 27, {}};
  window->UpdateWindow(*league->GetLeagueInfo("Bronze"), Board{{{"c", "C", 0, 700}}, 27, {}});
  // The rows are read after a frame has passed, so old ones whose removal is completed by the
  // frame are gone from the parent.
  Engine::StepFrames(1);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Row_0"});
  EXPECT_EQ(window->my_Pos->text, "2");
  window->Click_Rewards();
  EXPECT_EQ(window->go_Rewards->transform->Children().size(), 4u);
  EXPECT_FALSE(window->go_Players->ActiveSelf());
  EXPECT_TRUE(window->stateBtn_Reward->ActiveSelf());
}

TEST_F(LeagueWindowTest, OfflineSendsThePlayerToSignIn) {
  auto* hub = GameObject::Create("Hub")->AddComponent<UI_Garage_controller>();
  hub->winNeedLoginGPS = GameObject::Create("winNeedLoginGPS");
  // Hidden beforehand, so finding it active later proves that the league window opened it.
  hub->winNeedLoginGPS->SetActive(false);
  LogCapture log;
  // Activating the object is what starts the connection check. This test creates no CheckInternet,
  // and the window takes the offline path: it closes itself, flags the hub so the login is known
  // to be for the league, and asks for no board.
  window->gameObject->SetActive(true);
  EXPECT_TRUE(log.Contains("the league needs the internet", LogLevel::Error));
  EXPECT_TRUE(hub->isNeedLoginForLeague);
  EXPECT_TRUE(hub->winNeedLoginGPS->ActiveSelf());
  EXPECT_FALSE(window->gameObject->ActiveSelf());
  EXPECT_TRUE(boardsAsked.empty());
}

TEST_F(LeagueWindowTest, ARunOutSeasonIsAskedForAfreshOnce) {
  DeviceClock::SetFixed(1'800'000'000);
  DeviceClock::SetUtcOffset(0);
  auto* clock = GameObject::Create("Clock")->AddComponent<GameClock>();
  clock->isInitialized = true;
  clock->now = GameDateTime::FromUnix(1'800'000'000);
  league->stat = {{"Bronze", 500}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  league->myLeague = league->GetLeagueInfo("Bronze");
  // The season's reset lies ten seconds before the fixed clock, so the board has already run out
  // when the window opens.
  const Board ended{{{"me", "Me", 0, 500}}, 3, 1'800'000'000 - 10};
  // The same board is put in the controller's cache, which the reload must empty so that the old
  // season is not shown again.
  league->leaguesInfoAll = {{*league->myLeague, ended}};
  window->UpdateWindow(*league->myLeague, ended);
  // The first tick finds the season over and asks for a fresh board. The second sees the same
  // expired reset and must not ask again, otherwise a request would go out with each tick until
  // the answer came.
  window->Tick(1.0f);
  window->Tick(1.0f);
  EXPECT_EQ(window->txt_Timer->text, "00:00:00:00");
  EXPECT_EQ(boardsAsked, std::vector<std::string>{"fresh"});
  EXPECT_TRUE(league->leaguesInfoAll.empty());
  // A board without a reset time leaves the timer blank, which keeps an unknown end apart from one
  // that has passed.
  window->leagueInfo->nextReset.reset();
  window->Tick(1.0f);
  EXPECT_EQ(window->txt_Timer->text, "");
  DeviceClock::SetUtcOffset(std::nullopt);
  DeviceClock::UseSystem();
}

TEST_F(LeagueWindowTest, TheSeasonEndPopupShowsTheLeaguePaidAndThePlace) {
  GameObject* popupObject = GameObject::Create("leagueReward");
  auto* popup = popupObject->AddComponent<UI_LeagueReward>();
  popup->txt_Name = GameObject::Create("txt_Name", popupObject->transform)->AddComponent<Text>();
  popup->txt_Place = GameObject::Create("txt_Place", popupObject->transform)->AddComponent<Text>();
  GameObject* row = GameObject::Create("reward", popupObject->transform);
  // The popup shows the prize through an ordinary league row, of which just the place and gold
  // parts are wired here.
  popup->reward = row->AddComponent<UI_LeagueItem>();
  popup->reward->rewardPlace = GameObject::Create("rewardPlace", row->transform)->AddComponent<Text>();
  popup->reward->rewardGold = GameObject::Create("rewardGold", row->transform)->AddComponent<Text>();
  popup->reward->rewardGoldGO = popup->reward->rewardGold->gameObject;
  league->rewardLeagueName = "Gold";
  league->myLeague = league->GetLeagueInfo("Bronze");  // already restarted: the paid league shows
  // The stored place counts from zero: 2 is third place, which falls in Gold's 2-3 bracket and
  // pays 8000. With -1 there is no place, so the row must stay empty.
  for (auto [place0, shownPlace, gold] : std::vector<std::tuple<int, const char*, const char*>>{{2, "2-3", "8000"}, {-1, "", ""}}) {
    // Cleared on each pass, because Setup leaves the row untouched when there is no place and the
    // text of the pass before would remain.
    popup->reward->rewardPlace->text = "";
    popup->reward->rewardGold->text = "";
    league->myPlaceForPrevSeason = place0;
    popup->Setup();
    EXPECT_EQ(popup->txt_Name->text, "Gold");
    EXPECT_EQ(popup->txt_Place->text, "League_endPosition");  // no table here: the key itself
    EXPECT_EQ(popup->reward->rewardPlace->text, shownPlace);
    EXPECT_EQ(popup->reward->rewardGold->text, gold);
  }
}

TEST(LeagueReplayVehicleTest, SteeringFollowsTheHeadingAndTheInputsStayBounded) {
  // Within 10 degrees of straight ahead, or from 160 degrees on, the wheel stays centred. Between
  // those limits steering is full, with the sign of the angle, so 11 gives 1 and -11 gives -1.
  const std::pair<float, int> table[] = {{0, 0},  {10, 0},  {11, 1},   {45, 1},   {159, 1},
                                         {160, 0}, {170, 0}, {-45, -1}, {-170, 0}, {-11, -1}};
  for (auto [angle, steer] : table) EXPECT_EQ(LeagueReplayVehicle::SteeringFor(angle), steer) << angle;

  EngineWorld world;
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<Rigidbody>();
  auto* controller = car->AddComponent<VehicleController>();
  auto* driver = car->AddComponent<LeagueReplayVehicle>();
  // Start, Step and LateUpdate are called by hand and no engine frame runs, so the test alone
  // decides their order and the time step.
  driver->Start();
  driver->Step(1 / 60.0f);  // standing still: no input at all
  EXPECT_EQ(controller->throttleInput, 0);
  EXPECT_EQ(driver->angle, 0);
  // A body nudged forward feeds its own motion back; over 600 frames it stays bounded.
  car->transform->SetPosition({0, 0, 5});
  // Ten seconds at 60 steps each. Moving the car by its own velocity after LateUpdate makes the
  // next Step see a motion it caused itself, so an input that amplified itself would grow past 1
  // or stop being finite.
  for (int frame = 0; frame < 600; ++frame) {
    driver->Step(1 / 60.0f);
    ASSERT_LE(controller->throttleInput, 1.0f);
    ASSERT_LE(controller->brakeInput, 1.0f);
    driver->LateUpdate();
    const Vector3 p = car->transform->Position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    car->transform->SetPosition(p + controller->Body()->Velocity() * (1 / 60.0f));
  }
}

TEST(LeagueReplayGhostTest, TheLabelShowsTheRivalOnlyInARatedRun) {
  EngineWorld world;
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  auto known = std::make_shared<AvatarData>();
  known->displayName = "Avatar_Known";
  GameObject* ghost = GameObject::Create("Ghost");
  auto* label = ghost->AddComponent<LeagueReplayGhost>();
  label->displayName = GameObject::Create("Name", ghost->transform)->AddComponent<Text>();
  label->avatar = GameObject::Create("Avatar", ghost->transform)->AddComponent<Image>();
  label->Setup();  // not rated
  EXPECT_FALSE(label->displayName->gameObject->ActiveSelf());
  // Being rated is not enough: without a rival's entry there is no name to show and the label
  // stays hidden.
  league->isRatingGame = true;
  label->Setup();  // rated, no rival
  EXPECT_FALSE(label->displayName->gameObject->ActiveSelf());
  // The line break at the end of the name is there to show that control characters do not reach
  // the label.
  league->playerInfoReplay = LeagueController::Entry{"r", "Rival\n", 0, 900};
  // The avatar is already known before Setup runs, so Setup must use it and not replace it with
  // another pick.
  league->playerAvatar = known;
  label->Setup();
  EXPECT_TRUE(label->displayName->gameObject->ActiveSelf());
  EXPECT_EQ(label->displayName->text, "Rival");
  EXPECT_EQ(league->playerAvatar, known);  // the rival's own avatar is kept
  EXPECT_TRUE(label->avatar->gameObject->ActiveSelf());
}

// The second recorder in its fixture scene: a recording goes to the league's document
// (other levels kept), nothing without internet, and its playback steps every 0.25 s.
TEST(LeagueReplayControllerTest, RecordsIntoTheLeagueDocumentAndPlaysBack) {
  ScopedDeviceStorage storage;
  EngineWorld world;
  LocalReachabilityConfig net;
  net.verdict = ReachabilityStatus::Offline;
  auto reachability = std::make_shared<LocalReachability>(net);
  // Installed for the whole process, so the test can change the connection verdict while it runs.
  // It has to be uninstalled at the end or later tests would still see it.
  Reachability::Install(reachability);
  GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  std::vector<std::string> uploads;
  league->uploadReplays = [&](const std::string& text) { uploads.push_back(text); };
  // An unrelated level is present from the start, so the save can be seen to add to the document
  // and not replace it.
  league->replaysFileDataMy = {{"Other", nlohmann::ordered_json::object()}};
  ASSERT_EQ(SceneManager::LoadSceneFromFile(std::string(DUSTLINE_TEST_FIXTURES) + "/scenes/league_playback.json",
                                            LoadSceneMode::Additive),
            std::vector<std::string>{});
  // The active scene's name becomes the key of the recording, which is why the document is later
  // searched for league_playback.
  SceneManager::SetActiveScene(SceneManager::GetSceneByName("league_playback"));
  // Lets the objects from the scene wake and start before the recorder's instance is read.
  Engine::StepFrames(2);
  LeagueReplayController* recorder = LeagueReplayController::instance;
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->k2, 2);
  GameObject* car = GameObject::Find("PlayerCar");
  ASSERT_NE(car, nullptr);

  // Records one segment: the car is placed at x = 0, 5, 10 and 15 and held for 0.25 s at each,
  // then reaching checkpoint 1 ends segment 0. Saving is left to the caller, which stops the
  // recording with SetRecord(false).
  const auto drive = [&] {
    recorder->SetRecord(true);
    for (int step = 0; step < 4; ++step) {
      car->transform->SetPosition({float(step) * 5, 1, 0});
      Engine::RunSeconds(0.25);
    }
    recorder->SetCheckpoint(1);
  };
  LogCapture log;
  drive();
  // Stopping the recording is the moment of saving. The verdict is still offline, so an error is
  // logged and nothing is uploaded.
  recorder->SetRecord(false);
  EXPECT_TRUE(log.Contains("offline", LogLevel::Error));
  EXPECT_TRUE(uploads.empty());

  reachability->SetVerdict(ReachabilityStatus::NetVerified);
  // Gives the changed verdict a few frames to be noticed before the next recording starts.
  Engine::StepFrames(3);
  drive();
  recorder->SetRecord(false);
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_TRUE(league->replaysFileDataMy.contains("league_playback"));
  EXPECT_TRUE(league->replaysFileDataMy.contains("Other"));
  // Four places were visited, but the sampling need not fall exactly in step with the moves, so
  // one sample fewer is accepted.
  EXPECT_GE(league->replaysFileDataMy["league_playback"]["checkpoint_0"]["poses"].size(), 3u);

  recorder->SetupPlayback(0);
  ASSERT_TRUE(recorder->carGhost);
  const Vector3 start = recorder->ghostProjection->transform->Position();
  // Just over one sample interval: 0.26 s passes the 0.25 s mark once, so the read index stands at
  // 1 and the ghost has left its starting x.
  Engine::RunSeconds(0.26);
  EXPECT_EQ(recorder->readIndex, 1);
  EXPECT_NE(recorder->ghostProjection->transform->Position().x, start.x);

  recorder->k2 = -3;
  // Awake runs a second time by hand so that it meets a negative value, which it replaces with 1.
  // The scene's own value of 2 was kept above.
  recorder->Awake();
  EXPECT_EQ(recorder->k2, 1);
  Reachability::Uninstall();
}

}  // namespace
