// The race cars on a relay in this process: the opponent's car follows the other
// device's state stream in the opponent's lane, and alone the master races a bot.

#include "RelayFixture.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Connect.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Sync.h"

#include "platform/engine.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/rooms/ScriptedPeer.h"
#include "run/CarSlip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kRaceScene = R"({"name": "MP_Map_T", "objects": [
  {"name": "respawn_my", "position": [0, 1, 0]},
  {"name": "respawn_enemy", "position": [0, 1, 6]},
  {"name": "finish", "position": [200, 1, 3]},
  {"name": "Scene", "components": [{"type": "MP_Scene", "respawn_my": {"ref": "respawn_my"},
    "respawn_enemy": {"ref": "respawn_enemy"}, "finish": {"ref": "finish"}}]},
  {"name": "Data", "components": [{"type": "AllData"}]},
  {"name": "MP", "components": [
    {"type": "MP_Controller"},
    {"type": "MP_Connect", "mp_controller": {"ref": "MP"}, "maps": ["MP_Map_T"]}]}]})";

class RaceCarsTest : public RelayFixture {
 protected:
  void SetUp() override {
    RelayFixture::SetUp();
    ContentLoader::DefineTemplate("Buggy", R"({"name": "Buggy", "tag": "Player", "components": [{"type": "MP_Car"}]})");
    ASSERT_NO_FATAL_FAILURE(StartRelayAndLoad(kRaceScene, "MP_Map_T"));
    controller = Object::FindObjectOfType<MP_Controller>();
    ASSERT_TRUE(controller);
    client->ConnectUsingSettings({"Ann", {}}, "1");
    ASSERT_TRUE(FramesUntil([&] { return client->InLobby(); }));
    RoomOptions options;
    options.customProperties = {{"m", "MP_Map_T"}};
    client->CreateRoom("race", options);
    ASSERT_TRUE(FramesUntil([&] { return client->InRoom(); }));
  }
  void TearDown() override {
    RelayFixture::TearDown();
    ContentLoader::Reset();
  }

  MP_Controller* controller = nullptr;
};

// The peer's car appears in the opponent's lane, stays parked before the race,
// then closes on each received state (its z held to the lane).
TEST_F(RaceCarsTest, TheOpponentsCarFollowsItsStreamInTheOpponentsLane) {
  ScriptedPeer peer(server.Port());
  ASSERT_TRUE(peer.Connect("Ben"));
  ASSERT_TRUE(peer.Join("race"));
  auto view = peer.client->Instantiate("Buggy", {0, 1, 0}, {});
  ASSERT_TRUE(view);
  Vector3 sent{40, 3, -3};
  view->onSerialize = [&](SerializeStream& s) {
    s.SendNext(sent);
    s.SendNext(Quaternion{});
    s.SendNext(true);
  };
  ASSERT_TRUE(FramesUntil([&] { return controller->car_enemy_mp && controller->car_enemy_mp->hasTarget; }));
  MP_Car* remote = controller->car_enemy_mp.Get();
  EXPECT_EQ(remote->viewID, view->ViewID());
  EXPECT_FALSE(remote->IsLocal());
  EXPECT_TRUE(remote->remoteDirtDrift);
  EXPECT_EQ(remote->targetPosition, (Vector3{40, 3, 6})) << "the copy drives in the opponent's lane";
  Engine::StepFrames(10);
  EXPECT_EQ(remote->transform->Position(), (Vector3{0, 1, 6})) << "parked before the race";

  controller->SetState(MP_Controller::MP_State::Game);
  const float before = remote->transform->Position().x;
  const float goal = remote->carProjection->Position().x;  // gliding toward 40
  Engine::StepFrames(1);
  const float step = remote->transform->Position().x - before;
  // The projection glides on within that frame (and a new state may arrive), so the gap the
  // copy closed lies between the one before and the one after the frame.
  const float after = remote->carProjection->Position().x;
  const float share = std::min(1.0f, Time::deltaTime * 12);
  EXPECT_GE(step, share * (std::min(goal, after) - before) - 1e-3) << "12 x dt of the gap";
  EXPECT_LE(step, share * (std::max(goal, after) - before) + 1e-3) << "12 x dt of the gap";
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(remote->transform->Position().x - 40) < 0.01f; }));

  // The peer leaves: its car goes.
  peer.client->LeaveRoom();
  ASSERT_TRUE(FramesUntil([&] { return !controller->car_enemy; }));
}

// A copy made here for a view of the other device (the relay is not asked).
MP_Car* MakeCopy(const char* templateName, std::shared_ptr<NetworkView>& view, int viewID) {
  const Vector3 start{0, 1, 6};
  GameObject* made = ContentLoader::InstantiateTemplate(templateName, &start, nullptr, nullptr);
  auto* car = made ? made->GetComponent<MP_Car>() : nullptr;
  if (!car) return nullptr;
  view = std::make_shared<NetworkView>(viewID, 2, false, templateName, start, Quaternion{});
  car->BindView(view);
  Engine::StepFrames(1);  // the car starts
  return car;
}

void Tick(NetworkView& view, std::vector<NetValue> values) {
  SerializeStream stream(false, std::move(values));
  view.onSerialize(stream);
}

// Each tick sends the projection point gliding ("MoveMP", 0.25 s, in the lane)
// from the previous received position to the new one; in the race the copy
// closes on that point, not on the received position, by 12 x dt of the gap.
TEST_F(RaceCarsTest, TheCopyClosesOnAProjectionGlidingToEachTick) {
  std::shared_ptr<NetworkView> view;
  MP_Car* car = MakeCopy("Buggy", view, 2001);
  ASSERT_TRUE(car && car->carProjection);
  Transform* projection = car->carProjection;
  Tick(*view, {Vector3{12, 3, -3}, Quaternion{}, false});
  Engine::StepFrames(6);  // 0.1 s of the 0.25 s
  EXPECT_NEAR(projection->Position().x, 12 * 0.4f, 0.81f) << "linear, within a frame";
  EXPECT_EQ(projection->Position().z, 6) << "in the copy's lane";
  EXPECT_EQ(car->transform->Position(), (Vector3{0, 1, 6})) << "the copy waits at its start";
  Engine::StepFrames(12);
  EXPECT_EQ(projection->Position(), (Vector3{12, 3, 6}));

  car->ToGame();
  Tick(*view, {Vector3{24, 3, -3}, Quaternion{}, false});
  for (int frame = 0; frame < 3; ++frame) {
    const float from = car->transform->Position().x;
    const float goal = projection->Position().x;
    Engine::StepFrames(1);
    EXPECT_NEAR(car->transform->Position().x, from + 0.2f * (goal - from), 1e-3) << "frame " << frame;
  }
  // A tick in mid-glide starts the next glide at the previous received position.
  Tick(*view, {Vector3{36, 3, -3}, Quaternion{}, false});
  Engine::StepFrames(1);
  EXPECT_NEAR(projection->Position().x, 24 + 12.0f / 15, 1e-3);
  ASSERT_TRUE(FramesUntil([&] { return std::fabs(car->transform->Position().x - 36) < 0.01f; }));
  EXPECT_NEAR(car->transform->Position().z, 6, 1e-4);
}

// A race car's MP_Sync rides on the car's view after the car's state: the owner
// writes its position last; on a copy waiting at its start it gives the height
// the other car stands at (never the origin before the first tick), while x and
// z stay at the lane's start. A dropped tick moves nothing.
TEST_F(RaceCarsTest, AWaitingCopyStandsAtTheOtherCarsHeight) {
  ContentLoader::DefineTemplate("SyncBuggy", R"({"name": "SyncBuggy", "tag": "Player", "components": [
    {"type": "MP_Car"}, {"type": "MP_Sync"}]})");
  const Vector3 at{3, 2, 0};
  GameObject* mine = ContentLoader::InstantiateTemplate("SyncBuggy", &at, nullptr, nullptr);
  auto owned = std::make_shared<NetworkView>(1001, 1, true, "SyncBuggy", at, Quaternion{});
  mine->GetComponent<MP_Car>()->BindView(owned);
  SerializeStream written(true);
  owned->onSerialize(written);
  ASSERT_EQ(written.Count(), 4u);
  EXPECT_EQ(std::get<Vector3>(written.Values().back()), at);

  std::shared_ptr<NetworkView> view;
  MP_Car* car = MakeCopy("SyncBuggy", view, 2002);
  ASSERT_TRUE(car && car->sync);
  Engine::StepFrames(5);
  EXPECT_EQ(car->transform->Position(), (Vector3{0, 1, 6})) << "nothing to follow yet";
  for (int i = 0; i < 3; ++i) {
    Tick(*view, {Vector3{40, 0.5f, -3}, Quaternion{}, false, Vector3{40, 0.5f, -3}});
    Engine::StepFrames(6);
  }
  Engine::StepFrames(6);
  EXPECT_EQ(car->transform->Position(), (Vector3{0, 0.5f, 6}));
  Tick(*view, {Vector3{std::nanf(""), 9, 0}, Quaternion{}, false, Vector3{40, 9, -3}});
  Engine::StepFrames(12);
  EXPECT_EQ(car->transform->Position(), (Vector3{0, 0.5f, 6})) << "the sync's part of a dropped tick";
}

// Before the race: the bot's body is let go 1 s after it starts and held again
// 1 s later; the wait car is let go likewise and held at 1.5 s; the opponent's
// car is stilled and held, retried every 0.5 s while missing, never in the race.
TEST_F(RaceCarsTest, TheDelayedHoldsBeforeTheRace) {
  ContentLoader::DefineTemplate("Buggy", R"({"name": "Buggy", "tag": "Player", "components": [
    {"type": "Rigidbody"}, {"type": "MP_Car"}]})");
  ASSERT_TRUE(controller->SpawnBot());
  Rigidbody* bot = controller->car_enemy->GetComponent<Rigidbody>();
  Rigidbody* own = controller->car_my->GetComponent<Rigidbody>();
  ASSERT_TRUE(bot && own);
  const std::pair<int, bool> botHeld[] = {{54, true}, {90, false}, {150, true}};  // frame, held
  for (int frame = 0; const auto& [until, held] : botHeld) {
    Engine::StepFrames(until - frame);
    frame = until;
    EXPECT_EQ(bot->isKinematic, held) << "frame " << until;
  }
  EXPECT_FALSE(own->isKinematic);

  controller->SpawnMyCarForWait();
  Rigidbody* wait = controller->car_my_Wait->GetComponent<Rigidbody>();
  ASSERT_TRUE(wait && wait->isKinematic);
  Engine::StepFrames(75);
  EXPECT_FALSE(wait->isKinematic) << "1.25 s";
  Engine::StepFrames(24);
  EXPECT_TRUE(wait->isKinematic) << "1.65 s";

  Ref<GameObject> enemy = controller->car_enemy;
  controller->car_enemy = nullptr;
  controller->SetKinematicEnemy();
  bot->SetKinematic(false);
  bot->SetVelocity({5, -3, 0});
  controller->car_enemy = enemy;
  Engine::StepFrames(31);
  EXPECT_TRUE(bot->isKinematic) << "the retry found the car";
  EXPECT_EQ(bot->Velocity(), Vector3{});
  controller->state = MP_Controller::MP_State::Game;
  bot->SetKinematic(false);
  controller->SetKinematicEnemy();
  EXPECT_FALSE(bot->isKinematic) << "in the race";
}

// A malformed tick drops whole; the last good target stays.
TEST(RaceCarStream, BadTicksAreDroppedWhole) {
  EngineWorld world;
  auto* car = GameObject::Create("Car")->AddComponent<MP_Car>();
  car->hasNetworkView = true;
  car->viewIsMine = false;
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* what;
    std::vector<NetValue> values;
  } cases[] = {
      {"NaN", {Vector3{nan, 0, 0}, Quaternion{}, false}},
      {"inf", {Vector3{0, inf, 0}, Quaternion{}, false}},
      {"far away", {Vector3{1e9f, 0, 0}, Quaternion{}, false}},
      {"zero rotation", {Vector3{1, 0, 0}, Quaternion{0, 0, 0, 0}, false}},
      {"wrong type", {Vector3{1, 0, 0}, int32_t(4), false}},
      {"short", {Vector3{1, 0, 0}}},
  };
  SerializeStream good(false, {Vector3{5, 2, 1}, Quaternion{}, false, int32_t(99)});  // surplus ignored
  car->OnPhotonSerializeView(good);
  ASSERT_TRUE(car->hasTarget);
  LogCapture logs;
  for (auto& c : cases) {
    SerializeStream bad(false, c.values);
    car->OnPhotonSerializeView(bad);
    EXPECT_EQ(car->targetPosition, (Vector3{5, 2, 1})) << c.what;
  }
  EXPECT_EQ(car->droppedStates, 6);
  EXPECT_TRUE(logs.Contains("dropped a malformed state"));
}

// The drift flag both ways: the own car sends its drift, and a copy takes the
// received one with no slide of its own; a car without the body effects sends false.
TEST(RaceCarStream, TheDriftFlagTravelsWithTheState) {
  EngineWorld world;
  for (bool withSlip : {true, false}) {
    GameObject* own = GameObject::Create("Own");
    auto* ownCar = own->AddComponent<MP_Car>();
    if (withSlip) own->AddComponent<CarSlip>()->isDirtDrift = true;
    SerializeStream out(true);
    ownCar->OnPhotonSerializeView(out);
    ASSERT_GE(out.Count(), 3u);
    EXPECT_EQ(std::get<bool>(out.Values()[2]), withSlip);
  }
  GameObject* copy = GameObject::Create("Copy");
  auto* copyCar = copy->AddComponent<MP_Car>();
  copyCar->hasNetworkView = true;
  copyCar->viewIsMine = false;
  auto* slip = copy->AddComponent<CarSlip>();
  slip->move_Def = 6;
  for (bool drift : {true, false}) {
    SerializeStream in(false, {Vector3{5, 2, 6}, Quaternion{}, drift});
    copyCar->OnPhotonSerializeView(in);
    EXPECT_EQ(slip->isDirt, drift);
    EXPECT_EQ(slip->isDirtDrift, drift);
    EXPECT_EQ(slip->move_Def, 0);
    EXPECT_EQ(slip->move_Max, 0);
  }
}

// The master adds a bot: its own car in the own lane and a networked bot in the
// other that a player already in the room sees; the room closes at once, so a
// later joiner cannot take the bot's place.
TEST_F(RaceCarsTest, TheMastersBotIsSeenAndClosesTheRoom) {
  LogCapture logs;
  ScriptedPeer peer(server.Port());
  ASSERT_TRUE(peer.Connect("Ben"));
  ASSERT_TRUE(peer.Join("race"));
  GameObject* bot = controller->SpawnBot();
  ASSERT_TRUE(bot) << "the first car whose template loads";
  ASSERT_TRUE(controller->car_my_mp);
  EXPECT_EQ(controller->car_my->transform->Position(), (Vector3{0, 1, 0}));
  EXPECT_TRUE(controller->car_enemy_mp->isBot);
  EXPECT_TRUE(controller->car_enemy_mp->IsLocal());
  EXPECT_EQ(bot->transform->Position(), (Vector3{0, 1, 6}));
  EXPECT_EQ(controller->car_enemy_mp->viewID / 1000, client->LocalActorNumber());
  EXPECT_FALSE(controller->botName.empty());
  const std::string seen = "view " + std::to_string(controller->car_enemy_mp->viewID) + " of " +
                           std::to_string(client->LocalActorNumber());
  EXPECT_TRUE(FramesUntil([&] { return peer.Saw(seen); }));
  ASSERT_TRUE(FramesUntil([&] { return peer.client->CurrentRoom() && !peer.client->CurrentRoom()->isOpen; }));

  ScriptedPeer late(server.Port());
  ASSERT_TRUE(late.Connect("Cleo"));
  EXPECT_FALSE(late.Join("race")) << "the room closed when the bot came";
}

// The bot's pedal from the ground under it.
TEST(BotDriving, GasFollowsTheGroundUnderTheCar) {
  const Vector3 forward{1, 0, 0};
  struct Case {
    bool hit;
    Vector3 normal;
    float last;
    bool canTorque;
    float gas;
  } cases[] = {
      {true, {0, 1, 0}, -1, true, 1},                  // level ground: 90 degrees to forward
      {true, {0.866f, 0.5f, 0}, 1, true, -1},          // nose down on its tail: 30 degrees
      {false, {}, -1, true, -1},                       // no hit keeps the last
      {false, {}, 1, true, 1},
      {true, {0, 1, 0}, 1, false, 0},                  // an "off" zone
  };
  for (const auto& c : cases)
    EXPECT_EQ(MP_Car::BotGasRule(c.hit, c.normal, forward, c.last, c.canTorque), c.gas)
        << c.hit << " " << c.normal.x << " " << c.canTorque;
}

}  // namespace
