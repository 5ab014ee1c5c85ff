#include "run/StepInterpolation.h"

#include "platform/engine.h"

#include <algorithm>

DUSTLINE_COMPONENT(StepInterpolation)

void StepInterpolation::Capture() {
  pos0 = pos1 = transform->Position();
  rot0 = rot1 = transform->Rotation();
}

void StepInterpolation::Start() {
  Capture();
  started = true;
  recorder = StartCoroutine(AfterEveryStep());
}

void StepInterpolation::OnEnable() {
  // A hidden object's routine stops; shown again, it records from where it is.
  if (!started || recorder.IsRunning()) return;
  Capture();
  recorder = StartCoroutine(AfterEveryStep());
}

void StepInterpolation::OnDisable() {
  // Switched off between steps: the physics pose, not the drawn one, stays.
  if (started) transform->SetPositionAndRotation(pos1, rot1);
}

Routine StepInterpolation::AfterEveryStep() {
  for (;;) {
    co_await WaitForFixedUpdate();
    Record();
  }
}

void StepInterpolation::Record() {
  pos0 = pos1;
  pos1 = transform->Position();
  rot0 = rot1;
  rot1 = transform->Rotation();
}

void StepInterpolation::FixedUpdate() {
  // The physics goes on from the last physics pose, not from the drawn one.
  // The rotation goes back too: a drawn rotation left in place would be taken
  // as a turn by game code and hold the body back a part of a step each step.
  transform->SetPositionAndRotation(pos1, rot1);
}

float StepInterpolation::StepFraction(double now, double lastStep, float stepLength) {
  if (!(stepLength > 0)) return 1;
  return std::clamp(static_cast<float>((now - lastStep) / stepLength), 0.0f, 1.0f);
}

void StepInterpolation::Draw(float t) {
  transform->SetPositionAndRotation(Vector3::Lerp(pos0, pos1, t), Quaternion::Lerp(rot0, rot1, t));
}

void StepInterpolation::Update() {
  Draw(StepFraction(Time::timeAsDouble, Time::fixedTimeAsDouble, Time::fixedDeltaTime));
}
