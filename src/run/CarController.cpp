/*
 * Steers and drives a car straight from the input axes and keeps the wheel models lined up with
 * their colliders. Start pairs models with colliders in wheels; each physics step then runs Drive,
 * which writes steering and torque to the colliders, and UpdateWheels, which reads contact, rpm
 * and steer angle back to pose the models.
 */
#include "run/CarController.h"

#include "platform/engine.h"
#include "platform/physics.h"

#include <cmath>

DUSTLINE_COMPONENT(CarController)

void CarController::Describe(FieldVisitor& f) {
  f("WheelColForward", WheelColForward);
  f("WheelColBack", WheelColBack);
  f("wheelsMeshF", wheelsMeshF);
  f("wheelsMeshB", wheelsMeshB);
  f("wheelOffset", wheelOffset);
  f("wheelRadius", wheelRadius);
  f("maxAngle", maxAngle);
  f("maxAccelerate", maxAccelerate);
  f("maxBrake", maxBrake);
  f("MassCenter", MassCenter);
}

void CarController::Start() {
  if (Rigidbody* body = GetComponent<Rigidbody>(); body != nullptr && MassCenter) {
    body->SetCenterOfMass(MassCenter->LocalPosition());
  }
  wheels.clear();
  auto add = [this](const std::vector<Ref<WheelCollider>>& cols, const std::vector<Ref<Transform>>& meshes) {
    // A collider without its model (or the reverse) is a content slip: the pair is skipped.
    if (cols.size() != meshes.size()) {
      Log::Warning("CarController {}: {} wheel colliders but {} wheel models", Name(), cols.size(), meshes.size());
    }
    for (size_t i = 0; i < cols.size() && i < meshes.size(); ++i) {
      if (!cols[i] || !meshes[i]) continue;
      wheels.push_back(WheelData{meshes[i], cols[i], meshes[i]->LocalPosition(), 0});
    }
  };
  add(WheelColForward, wheelsMeshF);
  add(WheelColBack, wheelsMeshB);
}

void CarController::FixedUpdate() {
  Drive(Input::GetAxis("Vertical"), Input::GetAxis("Horizontal"));
  UpdateWheels(Time::fixedDeltaTime);
}

void CarController::Drive(float accel, float steer) {
  for (const auto& col : WheelColForward) {
    if (col) col->steerAngle = maxAngle * steer;
  }
  for (const auto& col : WheelColBack) {
    if (!col) continue;
    if (accel != 0) {
      col->brakeTorque = 0;
      col->motorTorque = maxAccelerate * accel;
    } else {
      col->brakeTorque = maxBrake;
    }
  }
}

float CarController::Spin(float rotation, float dt, float rpm) {
  // rpm * 360 / 60 is degrees per second: from 350 at 600 rpm over 0.02 s the sum is 422, which
  // wraps to 62. fmod keeps the sign, so reversing from 10 gives -62 and the next line makes it
  // 298.
  const float spun = std::fmod(rotation + dt * rpm * 360.0f / 60.0f, 360.0f);
  return spun < 0 ? spun + 360.0f : spun;
}

void CarController::UpdateWheels(float dt) {
  for (WheelData& w : wheels) {
    if (!w.wheelTransform || !w.col) continue;
    Vector3 local = w.wheelTransform->LocalPosition();
    WheelHit hit;
    if (w.col->GetGroundHit(hit)) {
      // Height of the model over the contact point along the car's up axis; at 0.5 with a radius
      // of 0.38 its local y drops by 0.12.
      const float along = Vector3::Dot(w.wheelTransform->Position() - hit.point, transform->Up());
      local.y -= along - wheelRadius;
    } else {
      // Off the ground the height is taken from the start position, not the current one, so the
      // model doesn't sink further each step.
      local.y = w.wheelStartPos.y - wheelOffset;
    }
    w.wheelTransform->SetLocalPosition(local);
    w.rotation = Spin(w.rotation, dt, w.col->rpm());
    w.wheelTransform->SetLocalRotation(Quaternion::Euler(w.rotation, w.col->steerAngle, 90));
  }
}
