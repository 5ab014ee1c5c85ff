#pragma once
// A box-shaped collider: crates, walls, car bodies.

#include "platform/physics/Collider.h"

#include <vector>

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // full edge lengths in the object frame
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};
