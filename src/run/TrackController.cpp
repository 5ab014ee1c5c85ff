/*
 * Moves each track bone vertically with its wheel, keeping the height gap measured on the first
 * frame where both exist, and leaves the bone's x and z alone.
 */
#include "run/TrackController.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(TrackController)

void TracksBoons::Describe(FieldVisitor& f) {
  f("name", name);
  f("bone", bone);
  f("wheel", wheel);
}

void TrackController::Describe(FieldVisitor& f) { f("tracks", tracks); }

void TrackController::Update() {
  for (TracksBoons& t : tracks) {
    Transform* bone = t.bone.Get();
    const Transform* wheel = t.wheel.Get();
    if (bone == nullptr || wheel == nullptr) continue;
    const Vector3 b = bone->Position();
    const float wheelY = wheel->Position().y;
    // Measured once: a bone at 1.5 over a wheel at 0.5 keeps a gap of 1 from then on.
    if (t.i == kNotMeasured) t.i = b.y - wheelY;
    bone->SetPosition(Vector3{b.x, wheelY + t.i, b.z});
  }
}
