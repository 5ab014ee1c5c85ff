#pragma once
// The ground of a level: a line of (x, y) points, extruded along z to `depth`. As
// scenery it is solid for `thickness` below the line; on a moving body (rare) each
// segment is a solid slab `thickness` deep straight below the line.

#include "platform/physics/Collider.h"

#include <vector>

class TrackProfileCollider : public Collider {
 public:
  std::vector<Vector2> points;  // in the object frame, in order along the track
  float depth = 20.0f;          // extent along z, centred on the object
  float thickness = 5.0f;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};
