// The shipped race maps and race cars: each map loads with both lanes equal,
// and on it the own car's mines and checkpoints do what the race needs.

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Checkpoint.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Scene.h"
#include "multiplayer/MP_Sync.h"
#include "multiplayer/MP_UI.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/PlayerInfo.h"
#include "platform/engine.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/rooms/RoomsClient.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kBoot = R"({"name": "boot", "objects": [
  {"name": "MP", "components": [{"type": "MP_Controller"}]}]})";

std::set<std::string> ChildNames(Transform* parent) {
  std::set<std::string> names;
  for (int i = 0; parent && i < parent->ChildCount(); ++i) names.insert(parent->GetChild(i)->gameObject->name);
  return names;
}

class RaceMapTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Engine::Shutdown();
    PlayerInfo::Reset();
    Rooms::Install(std::make_shared<RoomsClient>(RoomsClientConfig{}));  // never connected: cars are local
    ASSERT_TRUE(SceneManager::LoadSceneFromText(kBoot, "boot").empty());
    Engine::StepFrames(1);
    ASSERT_TRUE(SceneManager::LoadScene(GetParam()));
    Engine::StepFrames(2);
    scene = MP_Scene::instance;
    ASSERT_TRUE(scene);
  }
  void TearDown() override {
    Engine::Shutdown();
    Rooms::Uninstall();
    PlayerInfo::Reset();
  }
  MP_Scene* scene = nullptr;
};

TEST_P(RaceMapTest, BothLanesCarryTheSameObjectsAndOneFinishAhead) {
  ASSERT_TRUE(scene->respawn_my && scene->respawn_enemy && scene->finish && scene->Mines_My_Parent &&
              scene->Mines_Enemy_Parent);
  EXPECT_EQ(scene->respawn_my->Position().x, scene->respawn_enemy->Position().x);
  EXPECT_GT(scene->finish->Position().x, scene->respawn_my->Position().x);
  EXPECT_EQ(ChildNames(scene->Mines_My_Parent), ChildNames(scene->Mines_Enemy_Parent));
  EXPECT_FALSE(scene->Mines_My_List.empty());
  for (const auto& mine : scene->Mines_My_List) EXPECT_EQ(mine->gameObject->layer, 11);
  std::multiset<std::string> my, enemy;
  int finishes = 0;
  for (const auto& c : scene->Checkpoints) {
    const bool mine = c->transform->Position().z == scene->respawn_my->Position().z;
    (mine ? my : enemy).insert(c->ID);
    if (c->isFinish) {
      ++finishes;
      EXPECT_GT(c->transform->Position().x, scene->respawn_my->Position().x);
    }
  }
  EXPECT_EQ(my, enemy);
  EXPECT_EQ(finishes, 2) << "one per lane";
}

// The own car: its lane's mine bangs it and goes; a fall zone keeps the respawn
// point, the next plain checkpoint moves it; a finished car triggers nothing.
TEST_P(RaceMapTest, TheOwnCarsMinesAndCheckpoints) {
  MP_Controller* race = MP_Controller::instance;
  const int money = PlayerInfo::money, gold = PlayerInfo::gold;
  GameObject* car = race->SpawnMyCar();
  ASSERT_TRUE(car) << "the current multiplayer car, a Buggy";
  EXPECT_EQ(car->name, "Buggy");
  EXPECT_EQ(car->transform->Position(), scene->respawn_my->Position());
  ASSERT_TRUE(race->SpawnBot());
  EXPECT_EQ(race->car_enemy->transform->Position(), scene->respawn_enemy->Position());
  EXPECT_EQ(VehicleRules::instance.Get(), car->GetComponent<VehicleRules>()) << "the pedals drive the own car";
  Collider* body = car->GetComponentInChildren<Collider>();
  ASSERT_TRUE(body);
  MP_Car* mp = race->car_my_mp;
  race->SetState(MP_Controller::MP_State::Game);

  MP_Obj* mine = scene->Mines_My_List.front();
  const std::string mineName = mine->ID;
  mine->OnTriggerEnter(*body);
  EXPECT_TRUE(mp->isBang);
  Engine::StepFrames(1);
  EXPECT_FALSE(scene->Mines_My_List.front()) << "the mine is gone";
  EXPECT_TRUE(scene->Mines_Enemy_List.front()) << "the other lane's shows the opponent's";

  MP_Checkpoint *plain = nullptr, *fall = nullptr, *finish = nullptr;
  for (const auto& c : scene->Checkpoints) {
    if (c->transform->Position().z != scene->respawn_my->Position().z) continue;
    if (c->isFall) fall = c;
    else if (c->isFinish) finish = c;
    else if (!plain) plain = c;
  }
  ASSERT_TRUE(plain && fall && finish);
  plain->OnTriggerEnter(*body);
  EXPECT_EQ(mp->checkPoint.Get(), plain->transform);
  fall->OnTriggerEnter(*body);
  EXPECT_EQ(mp->checkPoint.Get(), plain->transform) << "a fall zone keeps the respawn point";
  finish->OnTriggerEnter(*body);
  EXPECT_TRUE(mp->isFinish);
  EXPECT_EQ(race->state, MP_Controller::MP_State::GameOver);
  EXPECT_EQ(PlayerInfo::money - money, 1000) << "the win's reward";
  EXPECT_EQ(PlayerInfo::gold - gold, 50);
  race->SetState(MP_Controller::MP_State::GameOver);  // a late echo of the finish
  EXPECT_EQ(PlayerInfo::money - money, 1000) << "paid once per race";
  EXPECT_EQ(MP_UI::instance->txt_result_rewardMoney->text, "1000");
  EXPECT_EQ(MP_UI::instance->txt_result_placeMy->text, "1");
  plain->OnTriggerEnter(*body);
  EXPECT_EQ(mp->checkPoint.Get(), finish->transform) << "a finished car triggers nothing";
}

// The reward with the own driver's share: 1000/50 win, 500/10 loss, plus round(share x base).
TEST(RaceRewards, TheDriversShareIsAddedRounded) {
  struct Case {
    int base;
    float share;
    int paid;
  } cases[] = {{1000, 0, 1000}, {50, 0, 50}, {1000, 0.1f, 1100}, {50, 0.1f, 55}, {500, 0.1f, 550}, {10, 0.1f, 11},
               {10, 0.25f, 12}, {10, std::nanf(""), 10}};
  for (const auto& c : cases) EXPECT_EQ(MP_UI::WithShare(c.base, c.share), c.paid) << c.base << " " << c.share;
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceMapTest, ::testing::Values("MP_Map_1", "MP_Map_2"));

// Each lane's fall checkpoints, with the plain checkpoint last before each.
struct Gap {
  MP_Checkpoint* fall = nullptr;
  MP_Checkpoint* before = nullptr;
};
std::vector<Gap> GapsOfLane(const MP_Scene& scene, float z) {
  std::vector<Gap> gaps;
  for (const auto& c : scene.Checkpoints) {
    if (!c->isFall || c->transform->Position().z != z) continue;
    Gap g{c.Get(), nullptr};
    for (const auto& p : scene.Checkpoints) {
      if (p->isFall || p->isFinish || p->transform->Position().z != z) continue;
      const float x = p->transform->Position().x;
      if (x < c->transform->Position().x && (!g.before || x > g.before->transform->Position().x)) g.before = p.Get();
    }
    gaps.push_back(g);
  }
  return gaps;
}

float TopOf(const Transform& trigger) {
  const auto* box = trigger.gameObject->GetComponent<BoxCollider>();
  return trigger.Position().y + (box ? box->size.y / 2 : 0);
}

// A fall is real: the track has a gap over each fall checkpoint (a ray down from
// high above finds nothing solid before the trigger), and a car dropped into it
// comes down onto the trigger, is banged (event 6 with its view) and 1 s later
// stands at its last checkpoint, 2 m up.
TEST_P(RaceMapTest, ACarThatFallsIntoAGapIsSentBackToItsLastCheckpoint) {
  MP_Controller* race = MP_Controller::instance;
  auto* events = race->gameObject->AddComponent<MP_Events>();
  race->mp_Events = events;
  std::vector<RaceEvent> sent;  // the bangs
  // The relay's echo, as the room gives it back to this device.
  events->raise = [&](const RaceEvent& e) {
    if (e.code != RaceEvent::Bang) return;
    sent.push_back(e);
    race->BangPlayer(std::stoi(e.content.at(0)), "");
  };
  GameObject* car = race->SpawnMyCar();
  ASSERT_TRUE(car);
  race->SetState(MP_Controller::MP_State::Game);
  MP_Car* mp = race->car_my_mp.Get();
  auto* body = car->GetComponent<Rigidbody>();
  const std::vector<Gap> gaps = GapsOfLane(*scene, scene->respawn_my->Position().z);
  ASSERT_FALSE(gaps.empty()) << "every map has a gap to fall into";
  for (const Gap& gap : gaps) {
    ASSERT_TRUE(gap.before) << gap.fall->ID << " has a checkpoint before it";
    const Vector3 at = gap.fall->transform->Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({at.x, 200, at.z}, {0, -1, 0}, hit, 400, PhysicsLayers::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore))
        << "a floor under " << gap.fall->ID;
    EXPECT_LT(hit.point.y, TopOf(*gap.fall->transform)) << gap.fall->ID << " lies under ground, not in a gap";

    mp->checkPoint = gap.before->transform;
    sent.clear();
    car->transform->SetPositionAndRotation({at.x, TopOf(*gap.fall->transform) + 6, at.z},
                                           scene->respawn_my->Rotation());
    body->SetVelocity({6, 0, 0});  // came up short
    const Vector3 back = gap.before->transform->Position() + Vector3{0, 2, 0};
    bool banged = false;
    ASSERT_TRUE(Engine::RunUntil([&] {
      banged = banged || mp->isBang;
      return banged && !mp->isBang;
    }, 6)) << "the car fell into " << gap.fall->ID << " and was not sent back";
    ASSERT_FALSE(sent.empty());
    for (const auto& bang : sent) EXPECT_EQ(bang.content, std::vector<std::string>{std::to_string(mp->viewID)});
    EXPECT_NEAR(car->transform->Position().x, back.x, 0.01f);
    EXPECT_NEAR(car->transform->Position().y, back.y, 0.5f);
    Engine::StepFrames(10);
    EXPECT_NEAR(car->transform->Position().x, back.x, 2) << "the car stays sent back";
    EXPECT_EQ(mp->checkPoint.Get(), gap.before->transform) << "the fall keeps the respawn point";
  }

  // A car banged at speed (by a mine) rolls on for its second and then comes back at rest.
  car->transform->SetPositionAndRotation(scene->respawn_my->Position(), scene->respawn_my->Rotation());
  mp->checkPoint = scene->respawn_my;
  body->SetVelocity({15, 0, 0});
  mp->Bang();
  ASSERT_TRUE(Engine::RunUntil([&] { return !mp->isBang; }, 3));
  EXPECT_LT(body->Velocity().Magnitude(), 1.0f) << "sent back at rest, not at the speed it was banged at";
}

// Every catalogue car, held at full gas by the player and by the bot, finishes
// each map on its wheels; started still at the checkpoint before a gap it clears
// the gap. The player's car is driven with no levels and with every engine and
// speed level (the fastest cars must not flip over a jump). Each drive prints
// its times.
class RaceDrive : public ::testing::TestWithParam<std::tuple<const char*, int, bool>> {
 protected:
  void SetUp() override {
    Engine::Shutdown();
    PlayerInfo::Reset();
    Rooms::Install(std::make_shared<RoomsClient>(RoomsClientConfig{}));
    ASSERT_TRUE(SceneManager::LoadSceneFromText(kBoot, "boot").empty());
    Engine::StepFrames(1);
  }
  void TearDown() override {
    Engine::Shutdown();
    Rooms::Uninstall();
    PlayerInfo::Reset();
  }
};

TEST_P(RaceDrive, EveryCarAndTheBotFinishAtFullGasAndClearEachGapFromItsCheckpoint) {
  const auto [map, index, upgraded] = GetParam();
  PlayerInfo::currentCar_MP = index;
  ASSERT_TRUE(SceneManager::LoadScene(map));
  Engine::StepFrames(2);
  MP_Scene* scene = MP_Scene::instance;
  MP_Controller* race = MP_Controller::instance;
  AllData* data = AllData::Instance;
  ASSERT_TRUE(scene && race && data);
  ASSERT_LT(size_t(index), data->Cars.size());
  const std::string name = data->Cars[index]->displayName;
  {
    auto info = PlayerInfo::GetCarProgress(data->Cars[index]->displayName, true);
    ASSERT_TRUE(info && data->upgradeEngine && data->upgradeSpeed);
    info->engine = upgraded ? data->upgradeEngine->maxLevel : 0;
    info->speed = upgraded ? data->upgradeSpeed->maxLevel : 0;
    PlayerInfo::SetCarProgress(*info);
  }
  ASSERT_TRUE(race->SpawnMyCar());
  // The bot races the same car (it draws one from the catalogue).
  const auto all = data->Cars;
  data->Cars = {all[index]};
  ASSERT_TRUE(race->SpawnBot());
  data->Cars = all;
  // A room gives each car a view of its own; here the own car takes 1, the bot 0.
  race->car_my_mp->viewID = race->car_my_viewID = 1;
  race->finishTimer_max = 1000;  // each car's own time, not 20 s after the first
  race->SetState(MP_Controller::MP_State::Game);
  MobileInputController::instance->Gas()->Press();
  struct Racer {
    MP_Car* car;
    float lane;
    std::vector<Gap> gaps;
    double finished = -1;
  };
  std::vector<Racer> racers{{race->car_my_mp.Get(), scene->respawn_my->Position().z, {}},
                            {race->car_enemy_mp.Get(), scene->respawn_enemy->Position().z, {}}};
  for (auto& r : racers) r.gaps = GapsOfLane(*scene, r.lane);
  const float finishX = scene->finish->Position().x;
  auto inGap = [](const Racer& r) {
    for (const Gap& g : r.gaps)
      if (r.car->transform->Position().y < TopOf(*g.fall->transform) + 2) return true;
    return false;
  };

  // From standstill at the checkpoint before each gap, as a banged car restarts there.
  std::string across;
  for (size_t k = 0; k < racers[0].gaps.size(); ++k) {
    for (auto& r : racers) {
      r.car->checkPoint = r.gaps[k].before->transform;
      r.car->Bang();
    }
    const float landed = racers[0].gaps[k].fall->transform->Position().x + 20;
    double t = 0;
    bool fell = false;
    Engine::RunUntil([&] {
      t += Engine::kFrameSeconds;
      for (auto& r : racers) fell = fell || inGap(r);
      const auto past = [&](const Racer& r) { return r.car->transform->Position().x > landed; };
      return fell || (past(racers[0]) && past(racers[1]));
    }, 30);
    EXPECT_FALSE(fell) << name << " on " << map << " fell into " << racers[0].gaps[k].fall->ID
                       << " from its checkpoint";
    char line[96];
    std::snprintf(line, sizeof line, "; from %s over the gap of %s: %.1f s", racers[0].gaps[k].before->ID.c_str(),
                  racers[0].gaps[k].fall->ID.c_str(), t);
    across += line;
  }

  // From the start line to the finish line, through every mine.
  racers[0].car->checkPoint = scene->respawn_my;  // as the spawn sets it
  racers[1].car->checkPoint = scene->respawn_enemy;
  // Sent straight back: a car banged where it stands could touch a checkpoint's
  // trigger during its second and be sent there instead.
  for (auto& r : racers) r.car->Respawn();
  double t = 0;
  bool fell = false;
  // The own car's up direction, its vertical part: a wheelie over a crest may tip
  // it past upright for a moment; below -0.7 it lies on its back.
  float lowestUp = 1;
  Engine::RunUntil([&] {
    t += Engine::kFrameSeconds;
    if (racers[0].finished < 0) lowestUp = std::min(lowestUp, racers[0].car->transform->Up().y);
    for (auto& r : racers) {
      fell = fell || (r.finished < 0 && inGap(r));
      if (r.finished < 0 && r.car->transform->Position().x >= finishX) r.finished = t;
    }
    return fell || (racers[0].finished >= 0 && racers[1].finished >= 0);
  }, 120);
  EXPECT_FALSE(fell) << name << " on " << map << " fell into a gap";
  EXPECT_GT(lowestUp, -0.7f) << name << (upgraded ? " (every level)" : "") << " on " << map << " landed on its back";
  EXPECT_GE(racers[0].finished, 0) << name << " on " << map << " did not finish";
  EXPECT_GE(racers[1].finished, 0) << "the bot in a " << name << " on " << map << " did not finish";
  std::printf("[ race     ] %s %s%s: %.1f s, the bot %.1f s%s\n", map, name.c_str(), upgraded ? " (every level)" : "",
              racers[0].finished,
              racers[1].finished, across.c_str());
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceDrive, ::testing::Combine(::testing::Values("MP_Map_1", "MP_Map_2"),
                                                             ::testing::Range(0, 8), ::testing::Bool()));

// Every catalogue car has a race template that loads cleanly as a race car.
TEST(RaceCarTemplates, EveryCatalogueCarLoads) {
  EngineWorld world;
  auto* data = GameObject::Create("Data")->AddComponent<AllData>();
  ASSERT_FALSE(data->Cars.empty());
  for (const auto& c : data->Cars) {
    std::vector<std::string> errors;
    GameObject* car = ContentLoader::InstantiateTemplate(c->displayName, nullptr, nullptr, nullptr, &errors);
    ASSERT_TRUE(car) << c->displayName;
    EXPECT_TRUE(errors.empty()) << c->displayName << ": " << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(car->tag, "Player");
    EXPECT_TRUE(car->GetComponent<MP_Car>()) << c->displayName;
    EXPECT_TRUE(car->GetComponent<MP_Sync>()) << c->displayName;
  }
}

}  // namespace
