/*
 * Keeps one car model as a child of a turning object. ChangeCar destroys the old model before it
 * spawns the next, at resp or, when that is unset, at this object's own place.
 */
#include "devtools/SpawnCarStudio.h"

#include "multiplayer/MP_Car.h"
#include "platform/vehicle/VehicleController.h"
#include "run/StepInterpolation.h"

DUSTLINE_COMPONENT(SpawnCarStudio)
DUSTLINE_METHOD(SpawnCarStudio, ChangeCar)

void SpawnCarStudio::Describe(FieldVisitor& f) {
  f("cars", cars);
  f("resp", resp);
  f("speed", speed);
}

void SpawnCarStudio::Start() { ChangeCar(0); }

void SpawnCarStudio::ChangeCar(int i) {
  if (cars.empty()) return;
  const int n = static_cast<int>(cars.size());
  // The remainder of a negative number is negative, so the count is added before the second one:
  // with 5 cars, 0 and -1 give -1, then 4.
  currentCar = ((currentCar + i) % n + n) % n;
  if (model) Object::Destroy(model.Get());
  const Vector3 at = resp ? resp->Position() : transform->Position();
  const Quaternion facing = resp ? resp->Rotation() : transform->Rotation();
  GameObject* spawned = Object::Instantiate(cars[static_cast<size_t>(currentCar)], at, facing, transform);
  model = spawned;
  car = spawned ? spawned->GetComponent<VehicleController>() : nullptr;
  mp_car = spawned ? spawned->GetComponent<MP_Car>() : nullptr;
  if (!spawned) Log::Warning("SpawnCarStudio: no car template \"{}\"", cars[static_cast<size_t>(currentCar)]);
}

void SpawnCarStudio::Update() {
  // Searched for on every frame, so one that appears later is switched off too.
  if (auto* steps = Object::FindObjectOfType<StepInterpolation>()) steps->SetEnabled(false);
  transform->Rotate(Vector3{0, speed * Time::deltaTime, 0}, Space::World);
  if (Input::GetKeyDown(KeyCode::A)) ChangeCar(-1);
  if (Input::GetKeyDown(KeyCode::D)) ChangeCar(1);
}
