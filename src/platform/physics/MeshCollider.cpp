/*
 * Turns the inline vertices and triangles into a Bullet shape, with the scale multiplied into each
 * vertex. A convex mesh, or one under a Rigidbody, becomes the hull of its vertices and its
 * triangle list is not read; otherwise the usable triangles form a concave mesh. Input that leaves
 * nothing to build is logged and gives nullptr.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/log.h"
#include "platform/physics/OwningShapes.h"
#include "platform/physics/Rigidbody.h"

DUSTLINE_COMPONENT(MeshCollider)

void MeshCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("vertices", vertices);
  f("triangles", triangles);
  f("convex", convex);
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 s) const {
  auto scaled = [&](Vector3 v) { return btVector3(v.x * s.x, v.y * s.y, v.z * s.z); };
  if (vertices.empty()) {
    Log::Error("MeshCollider on '{}': no vertices", Name());
    return nullptr;
  }
  bool onBody = GetComponentInParent<Rigidbody>() != nullptr;
  if (convex || onBody) {
    if (!convex) Log::Warning("MeshCollider on '{}': a moving mesh must be convex; its hull is used", Name());
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds, which are then worked out once after the loop instead of at every
    // point.
    for (const Vector3& v : vertices) hull->addPoint(scaled(v), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  const int n = static_cast<int>(vertices.size());
  int bad = 0;
  // Leftover indices that do not fill a triangle are ignored: 8 indices give two triangles.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // One bad index drops the whole triangle; with 4 vertices the valid indices are 0 to 3.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++bad;
      continue;
    }
    mesh->addTriangle(scaled(vertices[a]), scaled(vertices[b]), scaled(vertices[c]));
  }
  if (bad) Log::Error("MeshCollider on '{}': {} triangles name missing vertices; skipped", Name(), bad);
  if (mesh->getNumTriangles() == 0) {
    Log::Error("MeshCollider on '{}': no usable triangles", Name());
    return nullptr;
  }
  return std::make_unique<OwningMeshShape>(std::move(mesh));
}
