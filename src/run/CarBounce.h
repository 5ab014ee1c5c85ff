#pragma once
// The landing bounce: once the car has been seen more than `maxFall` above the
// ground, the first hard wheel impact gives it one upward kick.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

class Rigidbody;
class Transform;
class WheelCollider;

class CarBounce : public Component {
 public:
  std::vector<Ref<WheelCollider>> wheelColliders;  // among its object's direct children
  Ref<Rigidbody> rb;
  Ref<Transform> tr;  // the car's root
  float maxCollisionForce = 40000;
  float forceK = 3500;
  float maxFall = 2;
  bool isCan = false;  // armed

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // One frame of the rule with the ground distance below the root (< 0: nothing
  // below) and the wheels' contact forces (nullopt: off the ground).
  void Step(float groundDistance, const std::vector<float>& contactForces);
};
