#include "platform/physics/TrackProfileCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/log.h"
#include "platform/physics/OwningShapes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TrackProfileShape.h"

#include <cmath>

DUSTLINE_COMPONENT(TrackProfileCollider)

void TrackProfileCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("points", points);
  f("depth", depth);
  f("thickness", thickness);
}

std::unique_ptr<btCollisionShape> TrackProfileCollider::MakeShape(Vector3 s) const {
  if (points.size() < 2) {
    Log::Error("TrackProfileCollider on '{}': needs at least two points, has {}", Name(), points.size());
    return nullptr;
  }
  const float halfDepth = std::max(0.01f, depth * s.z * 0.5f);
  if (!GetComponentInParent<Rigidbody>()) {
    // Level ground: the line itself, with its own contact routine for boxes and a grid
    // along x, so a body only meets the few segments under it, however long the track.
    std::vector<Vector2> scaled;
    scaled.reserve(points.size());
    for (Vector2 p : points) scaled.push_back({p.x * s.x, p.y * s.y});
    auto shape = std::make_unique<TrackProfileShape>(scaled, halfDepth, std::max(0.05f, thickness));
    if (!shape->Valid()) {
      Log::Error("TrackProfileCollider on '{}': all points coincide", Name());
      return nullptr;
    }
    return shape;
  }
  // On a moving body a mesh cannot collide, so the line becomes a row of solid slabs.
  const float thick = std::max(0.05f, thickness);
  auto compound = std::make_unique<OwningCompoundShape>();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vector2 a{points[i].x * s.x, points[i].y * s.y};
    Vector2 b{points[i + 1].x * s.x, points[i + 1].y * s.y};
    Vector2 d = b - a;
    float len = d.Magnitude();
    if (len < 1e-4f) continue;  // repeated point
    // Ground going forward is solid straight below the line, so a steep drop does not
    // grow a wall back over the ground before it. A stretch going backward (an
    // overhang) is solid on its right, below as the line is walked.
    Vector2 down = d.x > 0 ? Vector2{0, -thick} : Vector2{d.y / len, -d.x / len} * thick;
    Vector2 a2 = a + down, b2 = b + down;
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vector2 p : {a, b, b2, a2}) {
      hull->addPoint(btVector3(p.x, p.y, -halfDepth), false);
      hull->addPoint(btVector3(p.x, p.y, halfDepth), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    compound->AddOwned(std::move(hull), btTransform::getIdentity());
  }
  if (compound->getNumChildShapes() == 0) {
    Log::Error("TrackProfileCollider on '{}': all points coincide", Name());
    return nullptr;
  }
  compound->recalculateLocalAabb();
  return compound;
}
