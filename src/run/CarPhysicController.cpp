/*
 * Keeps a list of car tunings and writes a chosen one onto the car's controller, suspension,
 * centre of mass and tank. Awake captures the car as it stands into a Default entry; SetPhysic
 * then applies entries by type through Setup, and RefreshDefault edits the stored Default without
 * touching the car.
 */
#include "run/CarPhysicController.h"

#include "core/CarSettings.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(CarPhysicController)
DUSTLINE_ON_ENGINE_RESET([] { CarPhysicController::instance = nullptr; })

namespace {
float Suspension(const Ref<VehicleWheel>& wheel) {
  const WheelCollider* collider = wheel ? wheel->Collider() : nullptr;
  return collider != nullptr ? collider->suspensionDistance : 0;
}

// defSuspension is written along with the collider's own distance, and even when the wheel has no
// collider.
void SetSuspension(const Ref<VehicleWheel>& wheel, float distance) {
  if (!wheel) return;
  if (WheelCollider* collider = wheel->Collider()) collider->suspensionDistance = distance;
  wheel->defSuspension = distance;
}
}  // namespace

void CarPhysic::Describe(FieldVisitor& f) {
  f("typePhys", typePhys);
  f("posZ_COM", posZ_COM);
  f("suspDist_Rear", suspDist_Rear);
  f("suspDist_Front", suspDist_Front);
  f("engineTorque", engineTorque);
  f("maxSpeed", maxSpeed);
  f("maxFuel", maxFuel);
}

void CarPhysic::Setup(VehicleController& vehicle) const {
  // The presets' own car: another car made beside it (a race's) must not re-tune the player's.
  VehicleController* const car = &vehicle;
  if (Transform* com = car->COM.Get()) {
    const Vector3 p = com->LocalPosition();
    com->SetLocalPosition(Vector3{p.x, p.y, posZ_COM});
  }
  // The left wheels follow their right-hand partners through the suspension rules.
  SetSuspension(car->rearRightWheel, suspDist_Rear);
  SetSuspension(car->frontRightWheel, suspDist_Front);
  car->engineTorque = engineTorque;
  car->maxspeed = maxSpeed;
  if (CarSettings* settings = car->gameObject->GetComponent<CarSettings>()) settings->fuelMax = maxFuel;
  if (VehicleRules* rules = car->gameObject->GetComponent<VehicleRules>()) {
    // Applying a preset also refills: with 10 left and a maxFuel of 50, the car comes out with 50.
    rules->fuelMax = maxFuel;
    rules->fuel = maxFuel;
  }
}

void CarPhysicController::Describe(FieldVisitor& f) { f("physics", physics); }

CarPhysic CarPhysicController::Capture(const VehicleController& car) {
  const Transform* com = car.COM.Get();
  const VehicleRules* rules = car.gameObject->GetComponent<VehicleRules>();
  // Only the right wheels are read, matching the ones Setup writes. A missing centre of mass,
  // wheel collider or rules component is stored as 0.
  return CarPhysic(CarPhysicType::Default, com != nullptr ? com->LocalPosition().z : 0, Suspension(car.rearRightWheel),
                   Suspension(car.frontRightWheel), car.engineTorque, car.maxspeed,
                   rules != nullptr ? rules->fuelMax : 0);
}

void CarPhysicController::Awake() {
  instance = this;
  carController = gameObject->GetComponent<VehicleController>();
  if (!carController) {
    Log::Warning("CarPhysicController: '{}' has no vehicle controller; no presets", Name());
    return;
  }
  // Appended after the designer entries and before the SetPhysic call below, which needs the
  // captured Default in the list to apply it.
  physics.push_back(Capture(*carController));
  // Presets act on the current player car: a car made beside it (the garage's
  // showroom copy) must not change the one being driven.
  if (VehicleController::current.Get() == carController.Get()) SetPhysic(CarPhysicType::Default);
}

void CarPhysicController::SetPhysic(CarPhysicType typePhys) {
  VehicleController* car = carController.Get();
  if (car == nullptr) return;
  // There is no early exit: with two entries of one type both are applied, and the later one's
  // values stand.
  for (const CarPhysic& preset : physics)
    if (preset.typePhys == typePhys) preset.Setup(*car);
}

void CarPhysicController::RefreshDefault(float torque, float speed, float fuel) {
  for (CarPhysic& preset : physics) {
    if (preset.typePhys != CarPhysicType::Default) continue;
    // Suspension and centre of mass keep their captured values; the car gets the new numbers at
    // the next SetPhysic with Default.
    preset.engineTorque = torque;
    preset.maxSpeed = speed;
    preset.maxFuel = fuel;
  }
}
