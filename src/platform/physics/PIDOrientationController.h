#pragma once
// Turns a body toward a target rotation: each physics step a PID on the rotation error
// (proportional, integral) and on the body's turn rate (derivative) gives an angular
// acceleration. Added and removed at run time; switched off through its enabled flag.

#include "platform/engine/Component.h"
#include "platform/math.h"

class Rigidbody;

class PIDOrientationController : public Component {
 public:
  float kp = 50.0f;
  float ki = 0.0f;
  float kd = 0.1f;
  Quaternion targetRotation;   // world rotation to reach
  float maxAcceleration = 1000.0f;  // radians per second squared

  void SetGains(float p, float i, float d) {
    kp = p;
    ki = i;
    kd = d;
  }
  void ResetIntegral() { integral = Vector3{}; }

  void Awake() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;

 private:
  Rigidbody* Body();
  Vector3 integral;
};
