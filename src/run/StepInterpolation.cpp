#include "run/StepInterpolation.h"

#include "platform/engine.h"
#include "platform/engine/StepHooks.h"
#include "platform/physics.h"

#include <algorithm>
#include <vector>

DUSTLINE_COMPONENT(StepInterpolation)

namespace {
// The smoothers that are on, put back before every physics step.
std::vector<StepInterpolation*>& Watched() {
  static std::vector<StepInterpolation*> list;
  return list;
}
[[maybe_unused]] const bool beforeStepHook = [] {
  StepHooks::AddBeforeStep([] {
    // Copied: a restore runs no game code, but a list read while it changes is no list.
    const std::vector<StepInterpolation*> now = Watched();
    for (StepInterpolation* s : now) s->Restore();
  });
  return true;
}();
DUSTLINE_ON_ENGINE_RESET([] { Watched().clear(); });
}  // namespace

void StepInterpolation::Watch(bool on) {
  if (on == watched) return;
  watched = on;
  auto& list = Watched();
  if (on) list.push_back(this);
  else list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // One drawer at a time: while the smoother draws, the body shows only its
  // physics pose, so putting that pose back before a step is no move of the body.
  if (Rigidbody* body = gameObject->GetComponent<Rigidbody>()) {
    if (on) {
      bodyInterpolated = body->interpolation == RigidbodyInterpolation::Interpolate;
      // Taken over from the physics pose, not from the body's last drawing.
      body->ShowPhysicsPose();
      body->SetInterpolation(RigidbodyInterpolation::None);
    } else if (bodyInterpolated) {
      body->SetInterpolation(RigidbodyInterpolation::Interpolate);
      bodyInterpolated = false;
    }
  }
}

void StepInterpolation::Capture() {
  pos0 = pos1 = transform->Position();
  rot0 = rot1 = transform->Rotation();
}

void StepInterpolation::Start() {
  Capture();
  started = true;
  recorder = StartCoroutine(AfterEveryStep());
  Watch(true);
}

void StepInterpolation::OnEnable() {
  // Before Start there is no physics pose to go back to.
  if (!started) return;
  // A hidden object's routine stops; shown again, it records from where it is.
  if (!recorder.IsRunning()) {
    Capture();
    recorder = StartCoroutine(AfterEveryStep());
  }
  Watch(true);
}

void StepInterpolation::OnDisable() {
  Watch(false);
  // Switched off between steps: the physics pose, not the drawn one, stays.
  if (started) transform->SetPositionAndRotation(pos1, rot1);
}

void StepInterpolation::OnDestroy() { Watch(false); }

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
  // The body's own rotation, not the transform's copy of it: the transform keeps
  // it normalised once more, and putting that back would read as a turn by game
  // code at the next step.
  const Rigidbody* body = gameObject->GetComponent<Rigidbody>();
  rot1 = body != nullptr && body->transform == transform ? body->Rotation() : transform->Rotation();
}

void StepInterpolation::Restore() {
  // The rotation goes back too: a drawn rotation left in place would be taken
  // as a turn by game code and hold the body back a part of a step each step.
  transform->SetPositionAndRotation(pos1, rot1);
}

void StepInterpolation::Teleported() {
  Capture();
}

void StepInterpolation::Shift(Vector3 delta) {
  pos0 += delta;
  pos1 += delta;
}

void StepInterpolation::TeleportedOn(GameObject* object) {
  if (object == nullptr) return;
  if (StepInterpolation* s = object->GetComponent<StepInterpolation>()) s->Teleported();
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
