/*
 * Changes the world's gravity for the run and scores the seconds the rear left wheel spends off
 * the ground. Start remembers the old gravity, Setup replaces it, and Finish or OnDestroy puts it
 * back, with isSetup marking a change still to be undone.
 */
#include "career/DailyMode_Gravity.h"

#include "career/DailyModeController.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

#include <cmath>

DUSTLINE_COMPONENT(DailyMode_Gravity)

void DailyMode_Gravity::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Gravity::Describe(FieldVisitor& f) {
  f("gravity", gravity);
  f("objs", objs);
}

void DailyMode_Gravity::Start() { gravityDefault = Physics::Gravity(); }

void DailyMode_Gravity::Setup() {
  if (objs) objs->SetActive(true);
  Physics::SetGravity(gravity);
  isSetup = true;
  // Update may already have counted since the car appeared, so time before the new gravity is
  // dropped.
  timeInAir = 0;
  Log::Debug("SetupMode...OK!");
}

void DailyMode_Gravity::Step(float dt, bool rearLeftGrounded) {
  if (!rearLeftGrounded) timeInAir += dt;
}

void DailyMode_Gravity::Update() {
  if (!DailyModeController::RuleRuns(DailyModeType::Gravity)) return;
  const VehicleController* car = DailyModeController::ModeCar()->GetComponent<VehicleController>();
  const VehicleWheel* wheel = car != nullptr ? car->rearLeftWheel.Get() : nullptr;
  const WheelCollider* col = wheel != nullptr ? wheel->Collider() : nullptr;
  // A missing car component, wheel or collider counts as airborne.
  Step(Time::deltaTime, col != nullptr && col->isGrounded());
}

int DailyMode_Gravity::Finish(bool) {
  Physics::SetGravity(gravityDefault);
  isSetup = false;
  // Rounds to the nearest second; in the default rounding mode halves go to the even number, so
  // 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(timeInAir));
}

void DailyMode_Gravity::OnDestroy() {
  // Left before the end (the menu from the pause, a restart): the world's gravity goes back too.
  if (isSetup) Physics::SetGravity(gravityDefault);
  isSetup = false;
}
