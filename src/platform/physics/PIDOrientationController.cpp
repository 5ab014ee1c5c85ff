/*
 * Steers a body to a target rotation by turning the remaining rotation into an axis-times-angle
 * error each fixed step, summing it over time and applying a capped angular acceleration. The body
 * is looked up at every step; without one, or while it is kinematic, the step ends early and the
 * integral stays as it was.
 */
#include "platform/physics/PIDOrientationController.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

DUSTLINE_COMPONENT(PIDOrientationController)

void PIDOrientationController::Describe(FieldVisitor& f) {
  f("kp", kp);
  f("ki", ki);
  f("kd", kd);
  f("targetRotation", targetRotation);
  f("maxAcceleration", maxAcceleration);
}

void PIDOrientationController::Awake() {
  // Until told otherwise, hold the attitude it was added at.
  if (targetRotation == Quaternion::Identity() && transform) targetRotation = transform->Rotation();
}

Rigidbody* PIDOrientationController::Body() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  return rb ? rb : GetComponentInParent<Rigidbody>();
}

void PIDOrientationController::FixedUpdate() {
  Rigidbody* rb = Body();
  if (!rb || rb->isKinematic) return;
  const float dt = Time::fixedDeltaTime;
  // The shortest turn from the present rotation to the target, as axis times angle.
  Quaternion err = (targetRotation.Normalized() * Quaternion::Inverse(rb->Rotation().Normalized())).Normalized();
  // A quaternion and its negative are the same rotation; a positive w picks the shorter way, so
  // 270 degrees one way becomes 90 the other.
  if (err.w < 0) err = {-err.x, -err.y, -err.z, -err.w};
  float s = std::sqrt(err.x * err.x + err.y * err.y + err.z * err.z);
  Vector3 e;
  // Dividing by s makes the axis unit length, so near zero the error stays zero instead. For 90
  // degrees s and w are both about 0.707, giving an angle of 1.571.
  if (s > 1e-6f) e = Vector3{err.x, err.y, err.z} * (2.0f * std::atan2(s, err.w) / s);
  integral += e * dt;
  Vector3 a = e * kp + integral * ki - rb->AngularVelocity() * kd;
  float m = a.Magnitude();
  // Scales the whole vector, so the cap keeps the direction: a magnitude of 2000 against a cap of
  // 1000 is halved.
  if (m > maxAcceleration) a = a * (maxAcceleration / m);
  rb->AddTorque(a, ForceMode::Acceleration);
}
