/*
 * Draws one angle per axis at start and adds that same local turn every frame, whatever the
 * frame's length.
 */
#include "run/gravityRotation.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(gravityRotation)

void gravityRotation::Start() {
  x = Random::Range(0.01f, 0.5f);
  y = Random::Range(0.01f, 0.3f);
  z = Random::Range(0.01f, 0.65f);
}

void gravityRotation::Update() {
  transform->SetLocalRotation(transform->LocalRotation() * Quaternion::Euler(Vector3{x, y, z}));
}
