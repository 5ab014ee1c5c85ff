#pragma once
// A wheel of a car: a ray along the suspension axis each physics step, a spring and
// damper holding the car up, and tyre forces from motor and brake torque limited by the
// friction curves. It pushes the Rigidbody it sits under; it is not a collider of its own.
//
// The wheel's frame: up is the suspension axis, forward the rolling direction (before
// steering), the local x axis the axle. Its position (plus center) is the top of the travel.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelSolver.h"

struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  float force = 0;  // along the suspension
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  Collider* collider = nullptr;
  const PhysicMaterial* material = nullptr;  // the ground's surface, nullptr for the default
};

class WheelCollider : public Component, public PhysicsStepListener {
 public:
  WheelCollider();
  ~WheelCollider() override;

  // --- designer fields ---
  Vector3 center;
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring;
  float mass = 20.0f;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

  // --- inputs, applied at the next physics step ---
  float motorTorque = 0;
  float brakeTorque = 0;
  float steerAngle = 0;  // degrees about the suspension axis

  // --- state ---
  bool isGrounded() const { return state.grounded; }
  float rpm() const;
  // False when the wheel touches nothing.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel model goes: on the ground or at full droop, turned by steering and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  Rigidbody* AttachedRigidbody() const { return body; }
  // Turns of the wheel so far, degrees in 0..360.
  float SpinAngle() const { return state.spinAngle; }

  // --- engine ---
  void OnEnable() override;
  void OnDisable() override;
  void Describe(FieldVisitor& f) override;
  void BeforeStep(float dt) override;

 private:
  void FindBody();

  Rigidbody* body = nullptr;
  Ref<Rigidbody> bodyRef;
  int wheelsOnBody = 1;
  int countedGeneration = -1;
  WheelState state;
};
