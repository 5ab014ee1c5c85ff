#include "run/VehicleRules.h"

#include "career/TutorialController.h"
#include "career/DailyModeController.h"

#include "core/CarSettings.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "multiplayer/MP_Car.h"
#include "run/BonusController.h"
#include "run/MobileInputController.h"
#include "run/StepInterpolation.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(VehicleRules)
DUSTLINE_ON_ENGINE_RESET([] { VehicleRules::raceCarOf = {}; });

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

const MP_Car* VehicleRules::RaceCarOf(const GameObject& root) {
  return raceCarOf ? raceCarOf(root) : root.GetComponent<MP_Car>();
}

void VehicleRules::Awake() {
  controller = gameObject->GetComponent<VehicleController>();
  // A car without a race network view is the player's car; the last one made wins.
  const MP_Car* raceCar = RaceCarOf(*gameObject);
  const bool hasView = raceCar != nullptr && raceCar->hasNetworkView;
  if (!hasView) instance = this;
  if (VehicleController* c = controller) {
    if (!hasView) c->SetAsCurrent();
    wheelGround.assign(c->wheels.size(), true);
    // The rules run inside the controller's frame, in their fixed places: the
    // overturn reset after the controller's input and sound steps, the rest
    // after its visual steps.
    c->AddStep("Sounds", "OverturnReset", [this] {
      OverturnStep(Time::deltaTime, Speed(), transform->EulerAngles().z);
    });
    c->AddStep("Visuals", "WheelGround", [this] { GroundStep(); });
    c->AddStep("WheelGround", "FuelBurn", [this] { FuelStep(Time::deltaTime, EffectiveThrottle()); });
    c->AddStep("FuelBurn", "AirControl",
               [this] { AirControlStep(Time::deltaTime, WheelsOffGround(), ControlType()); });
    c->AddStep("AirControl", "AirTime", [this] {
      AirTimeStep(Time::deltaTime, WheelsOffGround(), static_cast<int>(wheelGround.size()));
    });
  }
  if (BonusController::IsBonus("Engine")) {
    // Before the car settings take their base values: upgrades multiply on top.
    if (VehicleController* c = controller) {
      c->engineTorque *= 1.4f;
      c->maxEngineRPM *= 1.4f;
      c->minEngineRPM *= 1.4f;
      c->maxspeed *= 1.4f;
    } else {
      engineTorque *= 1.4f;
      maxEngineRPM *= 1.4f;
      minEngineRPM *= 1.4f;
      topSpeed *= 1.4f;
    }
  }
}

void VehicleRules::SetHandbrake(float value) {
  handbrakeInput = value;
  if (controller) controller->handbrakeInput = value;
}

float VehicleRules::Throttle() const { return controller ? controller->throttleInput : throttleInput; }
float VehicleRules::BrakePedal() const { return controller ? controller->brakeInput : brakeInput; }
float VehicleRules::LeftPedal() const { return controller ? controller->leftInput : leftInput; }
float VehicleRules::RightPedal() const { return controller ? controller->rightInput : rightInput; }

float VehicleRules::TopSpeed() const { return controller ? controller->maxspeed : topSpeed; }
void VehicleRules::SetTopSpeed(float kmh) {
  if (controller) controller->maxspeed = kmh;
  topSpeed = kmh;
}
float VehicleRules::EngineTorque() const { return controller ? controller->engineTorque : engineTorque; }
void VehicleRules::SetEngineTorque(float torque) {
  if (controller) controller->engineTorque = torque;
  engineTorque = torque;
}

void VehicleRules::GroundStep() {
  if (!controller) return;
  const auto& wheels = controller->wheels;
  wheelGround.resize(wheels.size());
  Rigidbody* body = Body();
  for (size_t i = 0; i < wheels.size(); ++i) {
    VehicleWheel* wheel = wheels[i];
    WheelCollider* col = wheel != nullptr ? wheel->Collider() : nullptr;
    if (col == nullptr) {
      wheelGround[i] = false;
      continue;
    }
    const float length = (col->suspensionDistance + col->radius) * wheel->transform->LossyScale().y;
    // From where the physics has the wheel, not where the frame draws it: the
    // air control this feeds pushes the body.
    Vector3 origin = wheel->transform->Position();
    Vector3 down = -wheel->transform->Up();
    if (body != nullptr && body->transform == transform) {
      // The wheel's place in the car's own frame, from the local poses alone.
      Vector3 p = wheel->transform->LocalPosition();
      Quaternion q = wheel->transform->LocalRotation();
      for (const Transform* t = wheel->transform->Parent(); t != nullptr && t != transform; t = t->Parent()) {
        p = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
        q = t->LocalRotation() * q;
      }
      origin = body->Position() + body->Rotation() * Vector3::Scale(transform->LossyScale(), p);
      down = body->Rotation() * (q * Vector3{0, -1, 0});
    }
    RaycastHit hit;
    const bool touches = Physics::RaycastIgnoring(body, origin, down, hit, length, wheel->groundLayers,
                                                  QueryTriggerInteraction::Ignore);
    wheel->ground = touches;
    wheelGround[i] = touches;
  }
}

void VehicleRules::Start() {
  if (SceneManager::GetActiveScene().name != "level_4") coef4level = 1;
}

void VehicleRules::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  // The controller may outlive these rules: it must not call into them again.
  if (VehicleController* c = controller) {
    for (const char* step : {"OverturnReset", "WheelGround", "FuelBurn", "AirControl", "AirTime"}) c->RemoveStep(step);
  }
}

Rigidbody* VehicleRules::Body() const { return gameObject->GetComponent<Rigidbody>(); }

float VehicleRules::Speed() const {
  if (controller) return controller->speed;
  const Rigidbody* body = Body();
  return body != nullptr ? body->Velocity().Magnitude() * 3.6f : 0.0f;
}

float VehicleRules::EffectiveThrottle() const {
  return controller ? controller->throttle : Mathf::Clamp01(throttleInput);
}

void VehicleRules::HoldPedals() {
  throttleInput = 0;
  brakeInput = 0;
  if (controller) {
    controller->throttleInput = 0;
    controller->brakeInput = 0;
  }
}

bool VehicleRules::IsAllWheelInGround() const {
  return std::all_of(wheelGround.begin(), wheelGround.end(), [](bool g) { return g; });
}

int VehicleRules::WheelsOffGround() const {
  return static_cast<int>(std::count(wheelGround.begin(), wheelGround.end(), false));
}

void VehicleRules::SetInterpolation() {
  if (StepInterpolation* smoother = gameObject->GetComponent<StepInterpolation>()) smoother->SetEnabled(true);
  if (TrickDetect::instance) TrickDetect::instance->isCanAddStat = true;
  CancelInvoke("SetInterpolation");
}

int VehicleRules::ControlType() {
  const MobileInputController* input = MobileInputController::instance;
  return input != nullptr ? input->type : 0;
}

float VehicleRules::BurnRate(float effectiveThrottle, float coef) { return 0.1f + 3.5f * effectiveThrottle * coef; }

void VehicleRules::Update() {
  // With a controller the rules run among its steps.
  if (controller) return;
  const float dt = Time::deltaTime;
  const Vector3 euler = transform->EulerAngles();
  OverturnStep(dt, Speed(), euler.z);
  FuelStep(dt, EffectiveThrottle());
  const int off = WheelsOffGround();
  AirControlStep(dt, off, ControlType());
  AirTimeStep(dt, off, static_cast<int>(wheelGround.size()));
}

void VehicleRules::OverturnStep(float dt, float speedKmh, float rollDegrees) {
  // Righted by the god-mode booster, and by the tutorial outside its air lesson.
  const TutorialController* tutorial = TutorialController::instance;
  const bool tutorialReset = tutorial != nullptr && tutorial->IsOverturnReset();
  if (!tutorialReset && !BonusController::IsBonus("GodMode")) return;
  Rigidbody* body = Body();
  if (speedKmh >= 5 || (body != nullptr && body->isKinematic) || !IsOverturned(rollDegrees)) return;
  // The timer is cleared only by a reset, not when the car rights itself.
  overturnTimer += dt;
  if (controller) controller->overturnTimer = overturnTimer;
  // The drawn pose must not lag behind the jump the reset makes.
  if (StepInterpolation* smoother = gameObject->GetComponent<StepInterpolation>()) smoother->SetEnabled(false);
  if (overturnTimer <= 1.5f) return;
  if (TrickDetect* tricks = TrickDetect::instance) tricks->isCanAddStat = false;
  if (UI_Controller::instance) UI_Controller::instance->ShowAlertDead();
  fuel += 0.33f * fuelMax;
  // Upright, facing along +x, 3 higher. The body takes the pose itself: setting
  // its position alone would write its old, overturned rotation back.
  const Vector3 p = transform->Position();
  const Vector3 lifted{p.x, p.y + 3, p.z};
  const Quaternion upright = Quaternion::Euler(0, 90, 0);
  transform->SetPositionAndRotation(lifted, upright);
  if (body != nullptr) {
    body->SetRotation(upright);
    body->SetPosition(lifted);
  }
  overturnTimer = 0;
  if (controller) controller->overturnTimer = 0;
  Invoke("SetInterpolation", 1.0f);
}

void VehicleRules::FuelStep(float dt, float effectiveThrottle) {
  if (isBot || mp) return;
  if (BonusController::IsBonus("Fuel")) return;
  // A daily run's rules, once set up, burn no fuel.
  if (const DailyModeController* daily = DailyModeController::instance; daily != nullptr && daily->isMode) return;
  if (const TutorialController* tutorial = TutorialController::instance; tutorial != nullptr && tutorial->IsFuelPaused())
    return;
  fuel -= dt * BurnRate(effectiveThrottle, coef4level);
}

void VehicleRules::AirControlStep(float dt, int offGround, int controlType) {
  if (TutorialController* tutorial = TutorialController::instance;
      tutorial != nullptr && tutorial->isTutorial && tutorial->step == 10 && !isBot) {
    // The pitch lesson: the pedals turn the car's target attitude, its spin is damped.
    const float lesson = controlType == 2 ? LeftPedal() - RightPedal() : Throttle() - BrakePedal();
    tutorialRotationX -= dt * lesson * tutorial->speedRotationInSlowMo;
    if (Rigidbody* body = Body())
      body->SetAngularVelocity(Vector3::MoveTowards(body->AngularVelocity(), Vector3{},
                                                    tutorial->speedResetAngularVelocity * dt));
    if (tutorial->pid) tutorial->pid->targetRotation = Quaternion::Euler(tutorialRotationX, 90, 0);
    return;
  }
  if (offGround < 3 || isBot || controlType == 0) return;
  const CarSettings* settings = gameObject->GetComponent<CarSettings>();
  const float kRot = settings != nullptr ? settings->kRot : 1.0f;
  const float input = controlType == 2 ? LeftPedal() - RightPedal() : Throttle() - BrakePedal();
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
