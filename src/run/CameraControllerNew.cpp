/*
 * Follows the car along two paths that share the camera's transform, the bound car and the offset.
 * FixedUpdate drives PhysicsStep and Update drives FrameStep; at time scale 1 only the first does
 * its work, below 1 only the second. Set captures the offset, while Bind, used by the frame path,
 * binds a car without it. Neither path does anything until VehicleCamera::current is set.
 */
#include "run/CameraControllerNew.h"

#include "multiplayer/MP_Controller.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(CameraControllerNew)

namespace {

// The player's car: the vehicle rules' registration, else the controller's.
Transform* PlayerCar() {
  if (VehicleRules::instance) return VehicleRules::instance->transform;
  if (VehicleController::current) return VehicleController::current->transform;
  return nullptr;
}

VehicleController* PlayerController() {
  if (VehicleRules::instance && VehicleRules::instance->controller) return VehicleRules::instance->controller.Get();
  return VehicleController::current.Get();
}

// The race start countdown runs its rig animation between 3 and 0.
bool CountdownRunning() {
  const MP_Controller* race = MP_Controller::instance;
  return race != nullptr && race->startTimer_curr > 0 && race->startTimer_curr < 3;
}

}  // namespace

// Shake calls ShakeDisable by name through Invoke, so the name here must match.
CameraControllerNew::CameraControllerNew() { RegisterMethod("ShakeDisable", [this] { ShakeDisable(); }); }

void CameraControllerNew::Describe(FieldVisitor& f) {
  f("isMP", isMP);
  f("camSpeed", camSpeed);
  f("isStatic", isStatic);
  f("LerpSpeedPos", LerpSpeedPos);
  f("LerpSpeedPosY", LerpSpeedPosY);
  f("LerpSpeedRot", LerpSpeedRot);
  f("LerpSpeedFov", LerpSpeedFov);
  f("timerShake", timerShake);
  f("forceShakeSpeed", forceShakeSpeed);
  f("forceShakeMove", forceShakeMove);
}

void CameraControllerNew::Awake() { Singleton::Register(instance, this); }

void CameraControllerNew::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void CameraControllerNew::Start() {
  cam = GetComponent<Camera>();
  animator = GetComponent<Animator>();
  if (animator) animator->SetEnabled(false);
  ScreenShake* shake = GetComponent<ScreenShake>();
  if (shake == nullptr) shake = gameObject->AddComponent<ScreenShake>();
  shake->on = false;
  shake->speed = forceShakeSpeed;
  shake->amplitude = forceShakeMove;
  shakeEffect = shake;
}

float CameraControllerNew::SpeedShare(float speed, float topSpeed) {
  // A designer top speed of 0 would divide by zero: such a car gives no lead.
  return topSpeed > 0 ? speed / topSpeed : 0.0f;
}

// Interpolation moves the body smoothly between physics steps, which suits a camera moved per
// frame; a camera moved in the physics step itself works from the stepped position, so it is off
// there.
void CameraControllerNew::SetBodyInterpolation(bool on) {
  VehicleController* c = PlayerController();
  Rigidbody* body = c != nullptr ? c->Body() : nullptr;
  if (body == nullptr && VehicleRules::instance) body = VehicleRules::instance->Body();
  if (body == nullptr) return;
  const auto wanted = on ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
  if (body->interpolation != wanted) body->SetInterpolation(wanted);
}

void CameraControllerNew::Set() {
  Log::Debug("Set");
  Transform* player = PlayerCar();
  if (player == nullptr) return;
  car = player;
  // Later calls change the car but keep the first offset, so a camera that has since moved or
  // lagged does not shift it.
  if (!set) {
    myX = transform->Position().x - player->Position().x;
    myY = transform->Position().y - player->Position().y;
    set = true;
  }
}

void CameraControllerNew::Shake() {
  if (shakeEffect) shakeEffect->on = true;
  Invoke("ShakeDisable", timerShake);
}

void CameraControllerNew::ShakeDisable() {
  if (shakeEffect) shakeEffect->on = false;
  // Drops calls still queued from overlapping shakes, which would cut a later shake short.
  CancelInvoke("ShakeDisable");
}

void CameraControllerNew::FixedUpdate() { PhysicsStep(Time::fixedDeltaTime); }
void CameraControllerNew::Update() { FrameStep(Time::deltaTime); }

void CameraControllerNew::PhysicsStep(float dt) {
  const VehicleCamera* settings = VehicleCamera::current.Get();
  if (settings == nullptr || Time::timeScale < 1) return;
  SetBodyInterpolation(false);

  const VehicleController* player = PlayerController();
  const float share = player != nullptr ? SpeedShare(player->speed, player->maxspeed) : 0.0f;
  if (player != nullptr) {
    if (cam) {
      const float target = settings->minFOV + share * (settings->maxFOV - settings->minFOV);
      const float fov = Mathf::Lerp(cam->fieldOfView, target, dt * LerpSpeedFov);
      // With a range of 50 to 70, a share of 0.5 aims at 60 and 1.2 at 74, which this holds to 70.
      // Yaw and lead have no such limit.
      cam->fieldOfView = Mathf::Clamp(fov, settings->minFOV, settings->maxFOV);
    }
    Vector3 euler = transform->LocalEulerAngles();
    euler.y = Mathf::LerpAngle(euler.y, share * settings->maxYaw, Mathf::Clamp01(dt * LerpSpeedRot));
    transform->SetLocalEulerAngles(euler);
  }

  // Above time scale 1 the view and yaw are still set, but the position is left to FrameStep.
  if (!car || Time::timeScale != 1) return;
  const Vector3 carPos = car->Position();
  Vector3 p = transform->Position();
  p.y = Mathf::Lerp(p.y, carPos.y + myY, Mathf::Clamp01(dt * LerpSpeedPosY));
  const float k = Mathf::Clamp01(dt * LerpSpeedPos);
  p.x = Mathf::Lerp(p.x, carPos.x + myX + settings->forwardOffset + share * settings->maxLead, k);
  // The second pull on y acts on the result of the first. With the car at 0, myY 5, height 3, both
  // shares 0.2 and y at 0, y goes to 1, then 1.4; repeated, it settles near 3.9.
  p.y = Mathf::Lerp(p.y, carPos.y + settings->height, k);
  transform->SetPosition(p);
}

void CameraControllerNew::Bind(const VehicleCamera& settings) {
  if (car) return;
  Transform* player = PlayerCar();
  if (player == nullptr) return;
  car = player;
  // A static camera has its car bound but is not moved here.
  if (isStatic) return;
  const Vector3 c = player->Position();
  transform->SetPosition(Vector3{c.x + settings.forwardOffset, c.y + settings.height, c.z + settings.depthOffset});
}

void CameraControllerNew::Follow(const VehicleCamera& settings, float dt) {
  if (!car) return;
  const Vector3 c = car->Position();
  Vector3 p = transform->Position();
  p.x = c.x + settings.forwardOffset;
  const Vector3 target{c.x + settings.forwardOffset, c.y + settings.height, c.z + settings.depthOffset};
  // x is already on target, so only y and z ease in; at dt 0 they stay while x still jumps.
  transform->SetPosition(Vector3::Lerp(p, target, Mathf::Clamp01(dt * camSpeed)));
  transform->SetLocalRotation(Quaternion::Identity());
}

void CameraControllerNew::FrameStep(float dt) {
  const VehicleCamera* settings = VehicleCamera::current.Get();
  if (settings == nullptr || Time::timeScale == 1) return;
  SetBodyInterpolation(true);

  if (!car || isMP) {
    Bind(*settings);
    if (!car) return;
    if (MP_Controller::instance && animator) {
      const bool countdown = CountdownRunning();
      animator->SetEnabled(countdown);
      // The rig animation has the transform during the countdown; Follow would overwrite it.
      if (countdown) return;
    }
    if (!isStatic) Follow(*settings, dt);
    return;
  }
  const Vector3 c = car->Position();
  // No smoothing: the camera sits at exactly the offset held in myX and myY, with its depth
  // unchanged.
  transform->SetPosition(Vector3{c.x + myX, c.y + myY, transform->Position().z});
}
