/*
 * Builds a Bullet hinge from an anchor and axis given in the object's frame. Both go to world
 * space first and from there into each body's frame, so the two sides agree at the present pose.
 * The limits are read here once, so later changes to the fields do not reach a hinge already made.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

DUSTLINE_COMPONENT(HingeJoint)

void HingeJoint::Describe(FieldVisitor& f) {
  Joint::Describe(f);
  f("useLimits", useLimits);
  f("minAngle", minAngle);
  f("maxAngle", maxAngle);
}

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& a, btRigidBody* b) {
  // Anchor and axis from the object's frame into the body frame (at its centre of mass).
  Vector3 worldAnchor = transform->TransformPoint(anchor);
  Vector3 worldAxis = transform->TransformDirection(axis).Normalized();
  if (worldAxis.SqrMagnitude() == 0) worldAxis = Vector3::Right();
  btTransform inv = a.getWorldTransform().inverse();
  btVector3 pivotA = inv * ToBt(worldAnchor);
  // A direction is only rotated; the full transform would add the body's offset to it.
  btVector3 axisA = inv.getBasis() * ToBt(worldAxis);
  std::unique_ptr<btHingeConstraint> hinge;
  if (b) {
    btTransform invB = b->getWorldTransform().inverse();
    hinge = std::make_unique<btHingeConstraint>(a, *b, pivotA, invB * ToBt(worldAnchor), axisA,
                                                invB.getBasis() * ToBt(worldAxis));
  } else {
    hinge = std::make_unique<btHingeConstraint>(a, pivotA, axisA);
  }
  // Bullet takes radians: the default limits of -45 and 45 become about -0.785 and 0.785.
  if (useLimits) hinge->setLimit(minAngle * Mathf::Deg2Rad, maxAngle * Mathf::Deg2Rad);
  return hinge;
}
