#pragma once
// Bullet shapes that own what they are made of (a triangle mesh, the children of a
// compound), so one unique_ptr frees all of it.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

struct TriangleMeshHolder {
  std::unique_ptr<btTriangleMesh> mesh;
};

class OwningMeshShape : private TriangleMeshHolder, public btBvhTriangleMeshShape {
 public:
  explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
      : TriangleMeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

class OwningCompoundShape : public btCompoundShape {
 public:
  OwningCompoundShape() : btCompoundShape(true, 0) {}
  void AddOwned(std::unique_ptr<btCollisionShape> child, const btTransform& local) {
    addChildShape(local, child.get());
    children.push_back(std::move(child));
  }

 private:
  std::vector<std::unique_ptr<btCollisionShape>> children;
};
