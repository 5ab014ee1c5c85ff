#pragma once
// A body moved by the physics: mass, velocities, forces, axis locks, the kinematic
// switch, gravity, drag and the drawn pose (interpolated between steps or not). The
// colliders on its object and below it (down to the next body) are its shape.
//
// The transform and the body meet at each physics step: a transform moved by game code
// since the last step teleports the body (a kinematic body is driven there instead),
// and after the step the body's pose is written back to the transform.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>
#include <vector>

class PhysicsBody;

class Rigidbody : public Component, public PhysicsStepListener {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // --- designer fields (set through the methods at run time) ---
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraintsNone;  // RigidbodyConstraints bits
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  bool automaticCenterOfMass = true;  // false: centerOfMass below is used
  Vector3 centerOfMass;

  // --- mass ---
  void SetMass(float value);
  void SetCenterOfMass(Vector3 local);
  Vector3 CenterOfMass() const { return centerOfMass; }
  Vector3 WorldCenterOfMass() const;

  // --- pose of the body (the physics pose, not the drawn one) ---
  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  // A kinematic body is driven there during the next step, pushing what is in the way.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  // --- motion ---
  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // --- settings ---
  void SetKinematic(bool value);
  void SetUseGravity(bool value);
  void SetConstraints(int value);
  void SetDrag(float value);
  void SetAngularDrag(float value);
  void SetInterpolation(RigidbodyInterpolation value) { interpolation = value; }
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // --- engine ---
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // --- physics layer ---
  void BeforeStep(float dt) override;
  void AfterStep() override;
  // Shows the pose blended between the last two steps at `alpha` (0..1) of the way.
  void DrawInterpolated(float alpha);
  // Before a step: a transform still showing the blended pose goes back to the
  // physics pose, so game code and the wheels of the step work from where the
  // body is, not from where it was drawn. A transform game code moved stays.
  void ShowPhysicsPose();
  void Attach(Collider* collider);
  void Detach(Collider* collider);
  PhysicsBody* Body() const { return body.get(); }

 private:
  void EnsureBody();
  void ReadTransform();
  void WriteTransform(Vector3 p, Quaternion q);
  // Game code moved the object since this body last wrote its transform.
  bool MovedSinceWritten() const;

  std::unique_ptr<PhysicsBody> body;
  std::vector<Collider*> colliders;  // attached solid parts, in attach order
  Vector3 previousPosition, currentPosition;  // physics poses of the last two steps
  Quaternion previousRotation, currentRotation;
  Vector3 writtenPosition;  // what this body last put into the transform
  Quaternion writtenRotation;
  bool hasMoveTarget = false;
  Vector3 movePosition;
  Quaternion moveRotation;
};
