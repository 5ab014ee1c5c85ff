#pragma once
// A collider from a triangle mesh given inline: vertices and triangle corner indices.
// Convex meshes may move with a body; a concave mesh is scenery only (on a body it is
// used as its convex hull, logged).

#include "platform/physics/Collider.h"

#include <vector>

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  bool convex = false;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};
