#pragma once
// A ball-shaped collider: the car'\''s collision spheres, rocks, pickups.

#include "platform/physics/Collider.h"

#include <vector>

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};
