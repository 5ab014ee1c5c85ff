/*
 * Builds a Bullet capsule along the chosen local axis from the scaled radius and height.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(CapsuleCollider)

void CapsuleCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("radius", radius);
  f("height", height);
  f("direction", direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
  int axis = std::clamp(direction, 0, 2);
  float along = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
  // The larger of the two cross scales sets the radius, since a capsule's section stays round.
  float across = axis == 0 ? std::max(scale.y, scale.z) : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
  float r = std::max(1e-3f, radius * across);
  // Bullet's height leaves out the round ends: height 2 with radius 0.5 gives 1, and a capsule too
  // short gives 0, a ball.
  float cylinder = std::max(0.0f, height * along - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}
