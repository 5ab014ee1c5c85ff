/*
 * Overwrites the forward friction of wheels found inside the box with one curve filled in at
 * Start.
 */
#include "run/Dirt.h"

#include "platform/engine.h"
#include "platform/physics.h"

#include <cmath>

DUSTLINE_COMPONENT(Dirt)

void Dirt::Start() {
  v.extremumSlip = 5;
  v.extremumValue = 5;
  v.asymptoteSlip = 5;
  v.asymptoteValue = 5;
  v.stiffness = 8;
}

bool Dirt::Contains(const WheelCollider& wheel) const {
  const BoxCollider* box = gameObject->GetComponent<BoxCollider>();
  if (box == nullptr) return false;
  // In the zone's own space its rotation no longer matters; with a size.x of 4, x from -2 to 2
  // counts as inside, edges included.
  const Vector3 local = transform->InverseTransformPoint(wheel.transform->Position()) - box->center;
  return std::fabs(local.x) <= box->size.x / 2 && std::fabs(local.y) <= box->size.y / 2 &&
         std::fabs(local.z) <= box->size.z / 2;
}

void Dirt::FixedUpdate() {
  for (WheelCollider* wheel : Object::FindObjectsOfType<WheelCollider>())
    if (Contains(*wheel)) wheel->forwardFriction = v;
}
