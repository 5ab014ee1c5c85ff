#pragma once
// A simple stand-alone car: front wheels steer, back wheels drive or brake from
// the "Vertical" and "Horizontal" input axes, and the wheel models follow their
// colliders. It works without the vehicle controller; no run rule refers to it
// (props and test scenes use it).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <vector>

class Transform;
class WheelCollider;

// One wheel the simple car moves: its model, its collider, where the model
// started and how far it has spun.
struct WheelData {
  Ref<Transform> wheelTransform;
  Ref<WheelCollider> col;
  Vector3 wheelStartPos;
  float rotation = 0;  // spin, degrees 0..360
};

class CarController : public Component {
 public:
  // --- designer fields ---
  std::vector<Ref<WheelCollider>> WheelColForward, WheelColBack;
  std::vector<Ref<Transform>> wheelsMeshF, wheelsMeshB;  // one model per collider
  float wheelOffset = 0.1f;
  float wheelRadius = 0.38f;
  float maxAngle = 40;       // degrees
  float maxAccelerate = 130; // motor torque
  float maxBrake = 50;       // brake torque
  Ref<Transform> MassCenter;

  std::vector<WheelData> wheels;  // front wheels first, then back

  void Start() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;

  // One physics step of `dt` with the two axes.
  void Drive(float accel, float steer);
  void UpdateWheels(float dt);
  // The spin after `dt` at `rpm`, wrapped into 0..360.
  static float Spin(float rotation, float dt, float rpm);
};
