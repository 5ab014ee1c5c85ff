/*
 * Turns the radius and the object's scale into a Bullet sphere.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(SphereCollider)

void SphereCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
  float s = std::max({scale.x, scale.y, scale.z});
  return std::make_unique<btSphereShape>(std::max(1e-3f, radius * s));
}
