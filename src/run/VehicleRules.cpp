#include "run/VehicleRules.h"

#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/BonusController.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(VehicleRules)

VehicleRules::VehicleRules() { RegisterMethod("SetInterpolation", [this] { SetInterpolation(); }); }

void VehicleRules::Describe(FieldVisitor& f) {
  f("isBot", isBot);
  f("fuelMax", fuelMax);
  f("coef4level", coef4level);
  f("forceRot", forceRot);
  f("mp", mp);
  f("groundLayers", groundLayers);
  f("topSpeed", topSpeed);
  f("engineTorque", engineTorque);
  f("minEngineRPM", minEngineRPM);
  f("maxEngineRPM", maxEngineRPM);
}

void VehicleRules::Awake() {
  // A car without a race network view is the player's car; the last one made wins.
  instance = this;
  if (BonusController::IsBonus("Engine")) {
    // Before the car settings take their base values: upgrades multiply on top.
    engineTorque *= 1.4f;
    maxEngineRPM *= 1.4f;
    minEngineRPM *= 1.4f;
    topSpeed *= 1.4f;
  }
}

float VehicleRules::TopSpeed() const { return topSpeed; }
void VehicleRules::SetTopSpeed(float kmh) { topSpeed = kmh; }
float VehicleRules::EngineTorque() const { return engineTorque; }
void VehicleRules::SetEngineTorque(float torque) { engineTorque = torque; }
float VehicleRules::FrontRightWheelOffset() const { return 100; }
void VehicleRules::ScaleWheels(float, float) {}
void VehicleRules::SetTrack(float) {}

void VehicleRules::Start() {
  if (SceneManager::GetActiveScene().name != "level_4") coef4level = 1;
}

void VehicleRules::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

Rigidbody* VehicleRules::Body() const { return gameObject->GetComponent<Rigidbody>(); }

float VehicleRules::Speed() const {
  const Rigidbody* body = Body();
  return body != nullptr ? body->Velocity().Magnitude() * 3.6f : 0.0f;
}

float VehicleRules::EffectiveThrottle() const { return Mathf::Clamp01(throttleInput); }

void VehicleRules::HoldPedals() {
  throttleInput = 0;
  brakeInput = 0;
}

bool VehicleRules::IsAllWheelInGround() const {
  return std::all_of(wheelGround.begin(), wheelGround.end(), [](bool g) { return g; });
}

int VehicleRules::WheelsOffGround() const {
  return static_cast<int>(std::count(wheelGround.begin(), wheelGround.end(), false));
}

void VehicleRules::SetInterpolation() { CancelInvoke("SetInterpolation"); }

float VehicleRules::BurnRate(float effectiveThrottle, float coef) { return 0.1f + 3.5f * effectiveThrottle * coef; }

void VehicleRules::Update() {
  const float dt = Time::deltaTime;
  const Vector3 euler = transform->EulerAngles();
  OverturnStep(dt, Speed(), euler.z);
  FuelStep(dt, EffectiveThrottle());
  const int off = WheelsOffGround();
  AirControlStep(dt, off, 1);
  AirTimeStep(dt, off, static_cast<int>(wheelGround.size()));
}

void VehicleRules::OverturnStep(float dt, float speedKmh, float rollDegrees) {
  if (!BonusController::IsBonus("GodMode")) return;
  Rigidbody* body = Body();
  if (speedKmh >= 5 || (body != nullptr && body->isKinematic) || !IsOverturned(rollDegrees)) return;
  overturnTimer += dt;
  if (overturnTimer <= 1.5f) return;
  fuel += 0.33f * fuelMax;
  const Vector3 p = transform->Position();
  transform->SetPositionAndRotation(Vector3{p.x, p.y + 3, p.z}, Quaternion::Euler(0, 90, 0));
  if (body != nullptr) {
    body->SetPosition(transform->Position());
    body->SetRotation(transform->Rotation());
  }
  overturnTimer = 0;
  Invoke("SetInterpolation", 1.0f);
}

void VehicleRules::FuelStep(float dt, float effectiveThrottle) {
  if (isBot || mp) return;
  if (BonusController::IsBonus("Fuel")) return;
  fuel -= dt * BurnRate(effectiveThrottle, coef4level);
}

void VehicleRules::AirControlStep(float dt, int offGround, int controlType) {
  if (offGround < 3 || isBot) return;
  const CarSettings* settings = gameObject->GetComponent<CarSettings>();
  const float kRot = settings != nullptr ? settings->kRot : 1.0f;
  const float input = controlType == 2 ? leftInput - rightInput : throttleInput - brakeInput;
  if (Rigidbody* body = Body()) body->AddTorque(Vector3{0, 0, 1} * (forceRot * kRot * dt * input));
  tutorialRotationX = transform->EulerAngles().x;
}

void VehicleRules::AirTimeStep(float dt, int offGround, int wheelCount) {
  // Airborne means more than three wheels off the ground (all four of a four-wheeler).
  (void)wheelCount;
  if (offGround > 3) {
    fly = true;
    timeFly += dt;
    return;
  }
  if (fly) {
    ProgressStore::SetInt("timeFryprogress", ProgressStore::GetInt("timeFryprogress", 0) +
                                                 static_cast<int>(std::trunc(timeFly)));
    ProgressStore::Save();
    timeFly = 0;
  }
  fly = false;
}

void VehicleRules::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Water")) return;
  ++waterVolumes;
  isWater = true;
}

void VehicleRules::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Water")) return;
  // Overlapping volumes: the car is out of the water only when it left the last one.
  waterVolumes = std::max(0, waterVolumes - 1);
  isWater = waterVolumes > 0;
}
