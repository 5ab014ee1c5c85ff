/*
 * Start finds the camera, readies the shake and places the rig; Set binds the car, and from then
 * on LateUpdate moves the rig with it. The field of view follows the registered player car even
 * before Set is called.
 */
#include "run/CameraController.h"

#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Scene.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "run/CameraShake.h"
#include "run/LevelController.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(CameraController)

void CameraController::Describe(FieldVisitor& f) {
  f("isMP", isMP);
  f("cam", cam);
  f("minFOV", minFOV);
  f("maxFOV", maxFOV);
  f("chance", chance);
  f("shakeDuration", shakeDuration);
  f("shakeAmount", shakeAmount);
  f("isTest", isTest);
  f("finishParticles", finishParticles);
  f("rain", rain);
}

void CameraController::Awake() { Singleton::Register(instance, this); }

void CameraController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void CameraController::Start() {
  if (!cam) cam = GetComponentInChildren<Camera>(true);
  animator = GetComponent<Animator>();
  if (animator) animator->SetEnabled(false);
  Singleton::Register(instance, this);
  if (cam) {
    CameraShake* shake = cam->gameObject->GetComponent<CameraShake>();
    if (shake == nullptr) shake = cam->gameObject->AddComponent<CameraShake>();
    shake->shakeAmount = shakeAmount;
    shake->isTest = isTest;
    // Must be set before the test shake below, as Shake does nothing without it.
    shakeEffect = shake;
    if (isTest) Shake();
  }
  koef = Vector3{0.7f, 1, -8};
  // Until Set binds a car the rig waits here; a single-player start point goes before a race lane.
  if (LevelController::instance && LevelController::instance->resp) {
    transform->SetPosition(LevelController::instance->resp->transform->Position());
  } else if (MP_Scene::instance && MP_Scene::instance->respawn_my) {
    // A race map: the rig starts at the own lane's start.
    transform->SetPosition(MP_Scene::instance->respawn_my->Position());
  }
}

// With limits of 50 and 70, 45 km/h gives 60 and 180 km/h gives 90.
float CameraController::FovTarget(float speed, float minFov, float maxFov) {
  return minFov + (speed / 90.0f) * (maxFov - minFov);
}

void CameraController::LateUpdate() {
  VehicleRules* player = VehicleRules::instance;
  if (player != nullptr && cam) {
    const float target = FovTarget(player->Speed(), minFOV, maxFOV);
    // Closes a share deltaTime of the gap: in a frame of 0.02 s, a gap of 10 degrees shrinks by
    // 0.2.
    cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, target, Time::deltaTime);
  }
  // Done in LateUpdate so that movement made in Update is already in the car's position.
  if (car) transform->SetPosition(car->Position() + koef);
  // A race rig with no car bound plays its intro in the last seconds of the countdown.
  if (isMP && !car && animator && MP_Controller::instance) {
    const float left = MP_Controller::instance->startTimer_curr;
    animator->SetEnabled(left > 0 && left < 3);
  }
}

void CameraController::Set() {
  Log::Debug("Set");
  if (VehicleRules::instance) car = VehicleRules::instance->transform;
}

void CameraController::Shake() {
  if (shakeEffect) shakeEffect->StartShake(shakeDuration);
}
