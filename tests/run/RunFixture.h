#pragma once
// A small run world: a fresh engine and stores, a respawn point, a run controller
// and, on demand, a stand-in player car (a body with the driving rules) placed at x.

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/BonusController.h"
#include "run/LevelController.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

struct RunFixture : ::testing::Test {
  EngineWorld world;
  LevelController* level = nullptr;
  GameObject* respawn = nullptr;

  void SetUp() override {
    ProgressStore::DeleteAll();
    respawn = GameObject::Create("Respawn");
    respawn->tag = "Respawn";
    GameObject* levelObject = GameObject::Create("Level");
    level = levelObject->AddComponent<LevelController>();
    level->resp = respawn;
  }
  void TearDown() override { ProgressStore::DeleteAll(); }

  // A player car at x: the driving rules register it as the player's car.
  VehicleRules* PlaceCar(float x) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Player";
    car->transform->SetPosition(Vector3{x, 0, 0});
    return car->AddComponent<VehicleRules>();
  }

  // The booster service with one booster of each kind, `chosen` taken.
  BonusController* ChooseBonus(const std::string& chosen) {
    GameObject* service = GameObject::Create("Bonuses");
    auto* bonuses = service->AddComponent<BonusController>();
    for (const char* id : {"Money", "Gravity", "Engine", "Fuel", "GodMode"}) {
      Bonus b;
      b.bonusID = id;
      b.chance = 20;
      bonuses->bonusesData.push_back(b);
    }
    bonuses->Choose(chosen);
    return bonuses;
  }
};
