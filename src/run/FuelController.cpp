/*
 * Finds the car that touched the can, credits its missing litres to the stored fuel task, fills
 * the tank and hides the can. The litres are worked out before the fill, which would otherwise
 * erase the shortfall.
 */
#include "run/FuelController.h"

#include "core/AudioController.h"
#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(FuelController)

void FuelController::Describe(FieldVisitor& f) { f("fullFuel", fullFuel); }

int FuelController::TaskLitres(float baseCapacity, float fuel) {
  const double missing = static_cast<double>(baseCapacity) - fuel;
  // Written as a negation so that a NaN gives 0 too. A capacity of 40 with 12.5 left gives 27, the
  // fraction dropped.
  if (!(missing > 0)) return 0;
  return missing > 1e9 ? 1000000000 : static_cast<int>(std::trunc(missing));
}

void FuelController::OnTriggerEnter(Collider& other) {
  GameObject* go = other.gameObject;
  GameObject* root = go->transform->Root()->gameObject;
  if (!go->CompareTag("Player") && !root->CompareTag("Player")) return;
  VehicleRules* car = root->GetComponentInChildren<VehicleRules>();
  if (car == nullptr) car = VehicleRules::instance;
  if (car != nullptr) Take(*car);
}

void FuelController::Take(VehicleRules& car) {
  ProgressStore::SetInt("fuelTaskprogress",
                        ProgressStore::GetInt("fuelTaskprogress", 0) + TaskLitres(car.fuelMax, car.fuel));
  ProgressStore::Save();
  const CarSettings* settings = car.gameObject->GetComponent<CarSettings>();
  // The fill prefers the CarSettings capacity, while the task above counts against car.fuelMax.
  car.fuel = settings != nullptr ? settings->fuelMax : car.fuelMax;
  if (AudioController* audio = AudioController::instance) {
    audio->Play("fuel");
    audio->Play("upgrade");
  }
  if (!fullFuel.empty()) {
    const Vector3 at = transform->Position() + Vector3{1.5f, 2, -3};
    if (GameObject* effect = Object::Instantiate(fullFuel, at, Quaternion::Identity())) Object::Destroy(effect, 2);
  }
  gameObject->SetActive(false);
}
