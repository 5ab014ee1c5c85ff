// The shipped race maps and race cars: each map loads with both lanes equal,
// and on it the own car's mines and checkpoints do what the race needs.

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Checkpoint.h"
#include "multiplayer/MP_Controller.h"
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
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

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
