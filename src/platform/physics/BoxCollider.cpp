/*
 * Turns the size field into a Bullet box shape when a collider is bound.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(BoxCollider)

void BoxCollider::Describe(FieldVisitor& f) {
  Collider::Describe(f);
  f("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
  // Bullet takes half extents: size 2 at scale 3 gives 3, and a flat side still gets 0.001.
  btVector3 half(std::max(1e-3f, size.x * scale.x * 0.5f), std::max(1e-3f, size.y * scale.y * 0.5f),
                 std::max(1e-3f, size.z * scale.z * 0.5f));
  return std::make_unique<btBoxShape>(half);
}
