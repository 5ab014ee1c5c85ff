/*
 * Offsets camTransform at random around the local position saved in OnEnable for as long as a
 * shake has time left, then sets it back there exactly.
 */
#include "run/CameraShake.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(CameraShake)

void CameraShake::Describe(FieldVisitor& f) {
  f("camTransform", camTransform);
  f("shakeAmount", shakeAmount);
  f("isTest", isTest);
}

void CameraShake::Awake() {
  if (!camTransform) camTransform = transform;
}

void CameraShake::OnEnable() {
  if (camTransform) originalPos = camTransform->LocalPosition();
}

void CameraShake::StartShake(float seconds) {
  shakeDuration = seconds;
  isShake = true;
  isWait = false;
}

void CameraShake::Update() {
  if (!camTransform) return;
  if (isShake) {
    if (shakeDuration > 0) {
      // Measured from the saved position, not the current one, so the offsets don't add up and the
      // camera can't wander off.
      camTransform->SetLocalPosition(originalPos + Random::InsideUnitSphere() * shakeAmount);
      shakeDuration -= Time::deltaTime;
    } else {
      shakeDuration = 0;
      shakeWaitDuration = 5;
      isWait = true;
      isShake = false;
      camTransform->SetLocalPosition(originalPos);
    }
  }
  if (isTest && isWait) {
    shakeWaitDuration -= Time::deltaTime;
    if (shakeWaitDuration <= 0) StartShake(5);
  }
}
