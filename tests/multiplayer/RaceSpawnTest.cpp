// Spawning the race cars: the player's car starts at the scene's respawn point
// with the camera rig bound to it, and the bot gets a nickname from the list.

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Scene.h"

#include "core/PlayerInfo.h"
#include "run/CameraController.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

struct RaceSpawnTest : ::testing::Test {
  EngineWorld world;
  MP_Controller* controller = nullptr;
  void SetUp() override {
    PlayerInfo::Reset();
    controller = GameObject::Create("MP")->AddComponent<MP_Controller>();
  }
  void TearDown() override { PlayerInfo::Reset(); }
};

TEST_F(RaceSpawnTest, MyCarStartsAtTheRespawnWithTheCameraOnIt) {
  GameObject* respawn = GameObject::Create("respawn_my");
  respawn->transform->SetPosition(Vector3{12, 3, 0});
  GameObject::Create("Scene")->AddComponent<MP_Scene>()->respawn_my = respawn->transform;
  auto* rig = GameObject::Create("CameraRig")->AddComponent<CameraController>();

  GameObject* car = GameObject::Create("Car");
  car->AddComponent<VehicleRules>();
  controller->SpawnMyCar(car);
  EXPECT_EQ(car->transform->Position(), (Vector3{12, 3, 0}));
  EXPECT_EQ(rig->car, car->transform);
}

TEST_F(RaceSpawnTest, WithoutRespawnOrRigTheCarStaysAndNothingFails) {
  GameObject* car = GameObject::Create("Car");
  car->transform->SetPosition(Vector3{4, 0, 0});
  controller->SpawnMyCar(car);
  controller->SpawnMyCar(nullptr);
  EXPECT_EQ(car->transform->Position(), (Vector3{4, 0, 0}));
}

TEST_F(RaceSpawnTest, BotIsSetUpAndNamedFromTheNicknames) {
  GameObject* lane = GameObject::Create("respawn_enemy");
  lane->transform->SetPosition(Vector3{0, 1, 6});
  GameObject::Create("Scene")->AddComponent<MP_Scene>()->respawn_enemy = lane->transform;
  GameObject* botObject = GameObject::Create("Bot");
  auto* rules = botObject->AddComponent<VehicleRules>();
  auto* bot = botObject->AddComponent<MP_Car>();
  const std::string name = controller->SpawnBot(bot, "Buggy");
  const auto& names = PlayerInfo::namePlayers();
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  EXPECT_EQ(controller->botName, name);
  EXPECT_TRUE(bot->isBot);
  EXPECT_TRUE(rules->isBot);
  // The car's zero record: no levels, so no engine set-up and no nitro uses.
  ASSERT_TRUE(bot->carInfo);
  EXPECT_EQ(bot->carInfo->carName, "Buggy");
  EXPECT_EQ(std::tie(bot->carInfo->crafts, bot->carInfo->engine, bot->carInfo->speed, bot->carInfo->nitro),
            std::make_tuple(0, 0, 0, 0));
  // Its look came from a random record of that car, which is what the bot shows.
  EXPECT_EQ(bot->setupText.rfind("Buggy 0 ", 0), 0u) << bot->setupText;
  EXPECT_EQ(botObject->transform->Position(), (Vector3{0, 1, 6}));
  EXPECT_EQ(controller->SpawnBot(nullptr, "Buggy"), "");
}

}  // namespace
