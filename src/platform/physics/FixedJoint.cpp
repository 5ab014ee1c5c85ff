#include "platform/physics/FixedJoint.h"

#include "platform/engine/ComponentRegistry.h"

#include <btBulletDynamicsCommon.h>

DUSTLINE_COMPONENT(FixedJoint)

std::unique_ptr<btTypedConstraint> FixedJoint::Make(btRigidBody& a, btRigidBody* b) {
  // Frames chosen so the bodies stay exactly where they are now.
  btTransform frameA = btTransform::getIdentity();
  if (!b) {
    // Against the world: a fixed point where the body is.
    static btRigidBody& world = btTypedConstraint::getFixedBody();
    btTransform frameB = a.getWorldTransform();
    return std::make_unique<btFixedConstraint>(a, world, frameA, frameB);
  }
  btTransform frameB = b->getWorldTransform().inverse() * a.getWorldTransform();
  return std::make_unique<btFixedConstraint>(a, *b, frameA, frameB);
}
