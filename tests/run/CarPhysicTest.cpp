// The car's physics presets: Default captured as the car was made, Cargo put on
// while the HP quest's cargo rides and taken off, with a full tank, once it is lost.

#include "RunFixture.h"

#include "platform/vehicle.h"
#include "core/CarSettings.h"
#include "run/CarPhysicController.h"
#include "run/HealthController.h"

namespace {

struct PresetCar : RunFixture {
  VehicleController* vehicle = nullptr;
  VehicleRules* rules = nullptr;
  CarPhysicController* presets = nullptr;
  GameObject* com = nullptr;
  // A car made with or without a Cargo preset; the presets come with the car's template.
  void Make(bool withCargo) {
    GameObject* car = GameObject::Create("MiJCar", nullptr);
    car->tag = "Player";
    com = GameObject::Create("COM", car->transform);
    com->transform->SetLocalPosition(Vector3{0, 0.3f, 0.1f});
    car->AddComponent<Rigidbody>();
    vehicle = car->AddComponent<VehicleController>();
    vehicle->COM = com->transform;
    vehicle->engineTorque = 450;
    vehicle->maxspeed = 110;
    rules = car->AddComponent<VehicleRules>();
    rules->fuelMax = 60;
    vehicle->SetAsCurrent();
    presets = car->AddComponent<CarPhysicController>();
    if (withCargo) presets->physics.insert(presets->physics.begin(), CarPhysic(CarPhysicType::Cargo, -0.2f, 0.25f, 0.3f, 400, 95, 50));
  }
};

TEST_F(PresetCar, CargoOnAndDefaultBackWithAFullTank) {
  Make(true);
  ASSERT_EQ(presets->physics.size(), 2u);  // the designer's Cargo and the captured Default
  EXPECT_EQ(presets->physics.back().typePhys, CarPhysicType::Default);
  presets->SetPhysic(CarPhysicType::Cargo);
  EXPECT_FLOAT_EQ(vehicle->engineTorque, 400);
  EXPECT_FLOAT_EQ(vehicle->maxspeed, 95);
  EXPECT_FLOAT_EQ(com->transform->LocalPosition().z, -0.2f);
  EXPECT_FLOAT_EQ(com->transform->LocalPosition().y, 0.3f);
  EXPECT_FLOAT_EQ(rules->fuel, 50);
  rules->fuel = 12;
  presets->SetPhysic(CarPhysicType::Default);
  EXPECT_FLOAT_EQ(vehicle->engineTorque, 450);
  EXPECT_FLOAT_EQ(vehicle->maxspeed, 110);
  EXPECT_FLOAT_EQ(com->transform->LocalPosition().z, 0.1f);
  EXPECT_FLOAT_EQ(rules->fuel, 60);
}

TEST_F(PresetCar, CargoWithoutACargoPresetChangesNothing) {
  Make(false);
  rules->fuel = 12;
  vehicle->engineTorque = 600;  // an upgrade
  presets->SetPhysic(CarPhysicType::Cargo);
  EXPECT_FLOAT_EQ(vehicle->engineTorque, 600);
  EXPECT_FLOAT_EQ(rules->fuel, 12);
}

// The presets act on their own car, never on whichever car is current; upgrades applied
// after the car was made are what Default gives back when the cargo goes.
TEST_F(PresetCar, PresetsTuneTheirOwnCarAndDefaultKeepsTheUpgrades) {
  Make(true);
  VehicleController* own = vehicle;
  GameObject* other = GameObject::Create("Other", nullptr);
  other->AddComponent<Rigidbody>();
  VehicleController* current = other->AddComponent<VehicleController>();
  current->engineTorque = 700;
  current->SetAsCurrent();
  presets->SetPhysic(CarPhysicType::Cargo);
  EXPECT_FLOAT_EQ(own->engineTorque, 400);
  EXPECT_FLOAT_EQ(current->engineTorque, 700);

  presets->RefreshDefault(520, 125, 72);  // what the car's upgrades came to
  presets->SetPhysic(CarPhysicType::Default);
  EXPECT_FLOAT_EQ(own->engineTorque, 520);
  EXPECT_FLOAT_EQ(own->maxspeed, 125);
  EXPECT_FLOAT_EQ(rules->fuel, 72);
  EXPECT_FLOAT_EQ(current->engineTorque, 700);
}

TEST_F(PresetCar, TheHpQuestLoadsTheCargoPresetAndDropsItOnceWhenTheCargoIsLost) {
  Make(true);
  vehicle->gameObject->AddComponent<CarSettings>();
  auto* cargo = vehicle->gameObject->AddComponent<HealthController>();
  cargo->Init();
  EXPECT_FLOAT_EQ(vehicle->engineTorque, 400);  // Cargo on
  cargo->isCan = true;
  cargo->hp = 10;
  rules->fuel = 12;
  cargo->Hit(20);  // the cargo is lost: Default back with a full tank
  EXPECT_FLOAT_EQ(vehicle->engineTorque, 450);
  EXPECT_FLOAT_EQ(rules->fuel, 60);
  rules->fuel = 12;
  cargo->Hit(20);  // a later knock changes nothing more
  EXPECT_FLOAT_EQ(rules->fuel, 12);
}

}  // namespace
