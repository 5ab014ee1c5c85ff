// The race controller's flow on the stepped clock, and the race events' checks
// against a relay in this process with a scripted opponent.

#include "core/PlayerInfo.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Scene.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/rooms/ScriptedPeer.h"
#include "rooms/RoomsServer.h"

#include <gtest/gtest.h>

namespace {

using State = MP_Controller::MP_State;

size_t CountLines(const LogCapture& logs, const std::string& needle) {
  size_t n = 0;
  for (const auto& l : logs.Lines()) n += l.text.find(needle) != std::string::npos;
  return n;
}

struct RaceControllerTest : ::testing::Test {
  EngineWorld world;
  MP_Controller* race = nullptr;
  MP_Car* mine = nullptr;
  MP_Car* theirs = nullptr;
  void SetUp() override {
    race = GameObject::Create("MP")->AddComponent<MP_Controller>();
    mine = GameObject::Create("MyCar")->AddComponent<MP_Car>();
    theirs = GameObject::Create("EnemyCar")->AddComponent<MP_Car>();
    race->car_my_mp = mine;
    race->car_enemy_mp = theirs;
    race->car_my_viewID = 1001;
    mine->viewID = 1001;
    theirs->viewID = 2001;
    theirs->hasNetworkView = true;
    theirs->viewIsMine = false;
  }
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) race->Tick(1.0f / 60);
  }
};

TEST_F(RaceControllerTest, TheCountdownRunsOnceAndLeadsToTheRace) {
  race->SetState(State::StartTimer);
  EXPECT_EQ(race->startTimer_curr, 10);
  Run(3);
  race->SetState(State::StartTimer);  // a second start while counting
  EXPECT_NEAR(race->startTimer_curr, 7, 0.05);
  Run(7.1f);
  EXPECT_EQ(race->state, State::Game);
  race->SetState(State::StartTimer);  // a start in the race begins a new countdown
  EXPECT_EQ(race->startTimer_curr, 10);
  race->isDontWaitStart = true;
  race->isStartTimer = false;
  race->SetState(State::StartTimer);
  EXPECT_EQ(race->startTimer_curr, 4);
}

TEST_F(RaceControllerTest, EachClientEndsItsRaceByItsOwnRules) {
  const int money = PlayerInfo::money;
  // Own finish first: a win, at once.
  race->state = State::Game;
  mine->time = 90.4f;
  race->PassCheckpoint(1001, true, false);
  EXPECT_EQ(race->state, State::GameOver);
  EXPECT_TRUE(race->isWin);
  EXPECT_EQ(race->myTimeText, "01:30");
  // A late echo of the own finish pays nothing twice.
  race->PassCheckpoint(1001, true, false);
  race->SetState(State::GameOver);
  EXPECT_EQ(PlayerInfo::money - money, 1000) << "one win's reward";

  // Opponent first: lost after the 20 s grace.
  race->ResetParams();
  race->car_my_mp = mine;
  race->car_enemy_mp = theirs;
  race->car_my_viewID = 1001;
  mine->isFinish = theirs->isFinish = false;
  race->state = State::Game;
  theirs->time = 59.7f;
  race->PassCheckpoint(2001, true, false);
  EXPECT_EQ(race->enemyTimeText, "00:59");
  EXPECT_FALSE(race->isWin);
  Run(19.9f);
  EXPECT_EQ(race->state, State::Game);
  Run(0.2f);
  EXPECT_EQ(race->state, State::GameOver);
  EXPECT_TRUE(mine->isFinish);
  EXPECT_EQ(PlayerInfo::money - money, 1000 + 500) << "then one loss's";
}

TEST_F(RaceControllerTest, TheLimitGoesToTheCarNearerTheFinish) {
  struct Case {
    float mine, theirs;
    bool win;
  };
  for (const Case& c : {Case{10, 5, false}, Case{5, 5, true}, Case{5, 10, true}, Case{5, -1, true}}) {
    race->ResetParams();
    race->car_my_mp = mine;
    race->state = State::Game;
    race->EndByLimit(c.mine, c.theirs);
    EXPECT_EQ(race->isWin, c.win) << c.mine << " against " << c.theirs;
    EXPECT_EQ(race->state, State::GameOver);
  }
  // The limit counts down in the race and ends it; the next race has its full time again.
  race->ResetParams();
  race->state = State::Game;
  Run(301);
  EXPECT_EQ(race->state, State::GameOver);
  race->ResetParams();
  EXPECT_EQ(race->timerMaxForEndGame, 300);
  EXPECT_TRUE(race->isWin);
  for (auto [t, text] : {std::pair{90.4f, "01:30"}, {59.7f, "00:59"}, {5.0f, "00:05"}, {600.0f, "10:00"}})
    EXPECT_EQ(MP_Controller::TimeText(t), text);
}

TEST_F(RaceControllerTest, ResetKeepsTheRewardsAndClearsTheRace) {
  race->reward_Money_Win = 1234;
  race->isTutor = race->isFriend = true;
  race->enemy_setupCar = "x";
  race->isWin = false;
  race->timerSpawnBot_curr = 4;
  race->isStartTimerRespawn = true;
  race->ResetParams();
  EXPECT_EQ(race->reward_Money_Win, 1234);
  EXPECT_TRUE(race->isStartTimerRespawn);
  EXPECT_FALSE(race->isTutor || race->isFriend);
  EXPECT_TRUE(race->isWin);
  EXPECT_EQ(race->enemy_setupCar, "");
  EXPECT_EQ(race->car_my_viewID, 0);
  EXPECT_FALSE(race->car_my_mp);
  EXPECT_EQ(race->timerSpawnBot_curr, 0);
}

// The opponent can only speak for itself: forged events change nothing and are logged.
TEST(RaceEventsChecks, ForgedEventsFromTheOpponentChangeNothing) {
  EngineWorld world;
  RoomsServer server;
  ASSERT_TRUE(server.Start({}, nullptr));
  RoomsClientConfig config;
  config.host = "127.0.0.1";
  config.port = server.Port();
  auto client = std::make_shared<RoomsClient>(config);
  Rooms::Install(client);
  {
    ScriptedPeer me(0), them(server.Port());
    client->AddCallbackTarget(&me);
    client->ConnectUsingSettings({"Ann", {}}, "1");
    ASSERT_TRUE(WaitFor([&] { return client->InLobby(); }));
    ASSERT_TRUE(them.Connect("Ben"));
    client->CreateRoom("race", {});
    ASSERT_TRUE(WaitFor([&] { return client->InRoom(); }));
    ASSERT_TRUE(them.Join("race"));

    GameObject* object = GameObject::Create("MP");
    MP_Controller* race = object->AddComponent<MP_Controller>();
    MP_Events* events = object->AddComponent<MP_Events>();
    events->initEvents();
    auto myCar = client->Instantiate("MP_Car", {}, {});
    auto theirCar = them.MakeCar("MP_Car");
    ASSERT_TRUE(WaitFor([&] { return client->FindView(2001) != nullptr; }));
    MP_Car* enemy = GameObject::Create("Enemy")->AddComponent<MP_Car>();
    enemy->viewID = 2001;
    race->car_enemy_mp = enemy;
    race->car_my_viewID = myCar->ViewID();
    race->state = State::WaitPlayer;

    LogCapture logs;
    const std::vector<std::pair<int, EventContent>> forged = {
        {6, EventContent::Text(std::to_string(myCar->ViewID()))},            // bang my car
        {3, EventContent::List({std::to_string(myCar->ViewID()), "finish"})},  // finish for me
        {1, EventContent::Text("startTimer")},                               // only the master starts
        {10, EventContent::List({"1", "d", "a", "v", "Ann", "e"})},          // my side
        {10, EventContent::List({"9999999", "d", "a", "v", "Bot", "e"})},    // the bot, not from the master
        {9, EventContent::List({"1", "Hauler 3"})},                          // a record for my side
        {6, EventContent::Text("abc")},                                      // not a number
    };
    for (const auto& [code, content] : forged) them.client->RaiseEvent(code, content);
    // And one honest event of its own car, to know when all have arrived.
    them.client->RaiseEvent(5, EventContent::List({"2001", "True"}));
    ASSERT_TRUE(WaitFor([&] { return me.events.size() == forged.size() + 1; }));
    EXPECT_EQ(race->state, State::WaitPlayer);
    EXPECT_EQ(race->enemy_setupCar, "");
    EXPECT_EQ(CountLines(logs, "MP_Events: event"), forged.size()) << "every forged event is logged once";
    EXPECT_TRUE(logs.Contains("event 6 from actor 2 ignored: not a race car of the sender"));
    EXPECT_TRUE(logs.Contains("event 1 from actor 2 ignored: only the master starts the race"));

    // Readiness from the other player is taken once, in the wait, on the master.
    them.client->RaiseEvent(8, EventContent::Text("ready"));
    them.client->RaiseEvent(8, EventContent::Text("ready"));
    ASSERT_TRUE(WaitFor([&] { return me.events.size() == forged.size() + 3; }));
    EXPECT_EQ(CountLines(logs, "no race car to drive"), 1u) << "one spawn of the own car";
    EXPECT_TRUE(logs.Contains("readiness twice"));
    client->RemoveCallbackTarget(&me);
    (void)theirCar;
  }
  Engine::Shutdown();
  Rooms::Uninstall();
  client.reset();
  server.Stop();
}

}  // namespace

namespace {

// The own car in Game: standing 10 s starts the 5 s respawn countdown, moving 5
// units cancels it, and at 0 the car is back at its checkpoint, 2 up, in its lane.
TEST_F(RaceControllerTest, AStuckCarRespawnsAtItsCheckpointInItsLane) {
  GameObject* lane = GameObject::Create("respawn_my");
  lane->transform->SetPosition({0, 1, 4});
  GameObject::Create("Scene")->AddComponent<MP_Scene>()->respawn_my = lane->transform;
  GameObject* checkpoint = GameObject::Create("cp");
  checkpoint->transform->SetPosition({50, 3, 0});
  mine->checkPoint = checkpoint->transform;
  race->SetState(State::Game);
  EXPECT_TRUE(mine->isTime);
  Run(10.05f);
  EXPECT_TRUE(mine->isStuck);
  EXPECT_TRUE(race->isStartTimerRespawn);
  mine->transform->SetPosition({6, 0, 0});  // drives away
  Run(0.1f);
  EXPECT_FALSE(race->isStartTimerRespawn);
  EXPECT_FALSE(mine->isStuck);
  Run(10.05f);
  ASSERT_TRUE(race->isStartTimerRespawn);
  Run(5.1f);
  EXPECT_FALSE(race->isStartTimerRespawn);
  const Vector3 p = mine->transform->Position();
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(p.z, 4);
}

TEST_F(RaceControllerTest, ABangTwiceRespawnsOnceAndARespawnWithoutCheckpointUsesTheLane) {
  GameObject* lane = GameObject::Create("respawn_my");
  lane->transform->SetPosition({2, 1, 4});
  GameObject::Create("Scene")->AddComponent<MP_Scene>()->respawn_my = lane->transform;
  mine->transform->SetPosition({30, 0, 0});
  race->BangPlayer(1001, "");
  race->BangPlayer(1001, "");
  EXPECT_TRUE(mine->isBang);
  EXPECT_TRUE(mine->IsInvoking("Respawn"));
  Engine::RunSeconds(1.1);
  EXPECT_FALSE(mine->isBang);
  EXPECT_EQ(mine->transform->Position().x, 2);
  EXPECT_EQ(mine->transform->Position().z, 4);
  race->BangPlayer(2001, "mine_1");  // the opponent's remote copy: its owner bangs it
  EXPECT_FALSE(theirs->isBang);
}

}  // namespace
