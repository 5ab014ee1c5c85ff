#pragma once
// A capsule collider (a cylinder with round ends) along one local axis: 0 x, 1 y, 2 z.

#include "platform/physics/Collider.h"

#include <vector>

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, ends included
  int direction = 1;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};
