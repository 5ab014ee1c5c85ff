/*
 * Drives a wheel's water spray from the wheel's speed and the player car's water flag. Start
 * creates the spray under the wheel, remembers its emission as the full level and silences it;
 * Update gathers the inputs and Step fades the spray and sets its drop speed. When Start ends
 * without a spray, Step only records the wheel speed.
 */
#include "run/WheelWater.h"

#include "core/CarsList.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(WheelWater)

void WheelWater::Start() {
  // Replaces the field's initial range of 1000 to 2000, so the spray starts above 100 rpm.
  rpmMinMax = Vector2{100, 300};
  speedparticleMinMax = Vector2{3, 6};
  if (!wc) wc = gameObject->GetComponent<WheelCollider>();
  const CarsList* list = CarsList::instance.Get();
  if (list == nullptr || list->spray.empty()) return;  // no spray in this scene
  GameObject* spray = Object::Instantiate(std::string_view(list->spray), transform);
  if (spray == nullptr) return;
  spray->transform->SetLocalPosition(Vector3{});
  spray->transform->SetLocalRotation(Quaternion::Euler(-120, 0, 0));
  water = spray->GetComponentInChildren<ParticleSystem>(true);
  if (!water) return;
  emissionStart = water->emissionMultiplier;
  water->emissionMultiplier = 0;
}

void WheelWater::Update() {
  if (!wc) return;
  const VehicleController* player = VehicleController::current.Get();
  const VehicleRules* rules = player != nullptr ? player->gameObject->GetComponent<VehicleRules>() : nullptr;
  Step(Time::deltaTime, std::fabs(wc->rpm()), rules != nullptr && rules->isWater);
}

void WheelWater::Step(float dt, float absRpm, bool inWater) {
  rpmAbsolute = absRpm;
  ParticleSystem* spray = water.Get();
  if (spray == nullptr) return;
  if (inWater && rpmAbsolute > rpmMinMax.x) {
    // Fades in over about a second: with emissionStart 10 and dt 0.02, each frame adds 0.2.
    if (spray->emissionMultiplier < emissionStart) spray->emissionMultiplier += emissionStart * dt;
    // Not clamped: a wheel past 300 rpm throws its drops faster still.
    const float speed = (rpmAbsolute - rpmMinMax.x) / (rpmMinMax.y - rpmMinMax.x) *
                            (speedparticleMinMax.y - speedparticleMinMax.x) +
                        speedparticleMinMax.x;
    // With the ranges from Start, 200 rpm gives 100 / 200 * 3 + 3 = 4.5 and 400 rpm gives 7.5.
    // Equal bounds leave no spread between drops.
    spray->startSpeedMin = spray->startSpeedMax = speed;
  } else if (spray->emissionMultiplier > 0) {
    spray->emissionMultiplier -= emissionStart * dt;
  }
}
