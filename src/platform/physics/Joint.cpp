/*
 * Makes the constraint from FixedUpdate and takes it out of the world when the joint is hidden or
 * destroyed. Join gives up quietly while a body it needs has no Bullet body, and the next fixed
 * step tries again, so the bodies may be built in any order. Release does nothing without a
 * constraint, so its several callers may follow one another.
 */
#include "platform/physics/Joint.h"

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

Joint::~Joint() { Release(); }

void Joint::Describe(FieldVisitor& f) {
  f("connectedBody", connectedBody);
  f("anchor", anchor);
  f("axis", axis);
  f("enableCollision", enableCollision);
  f("breakForce", breakForce);
}

void Joint::OnEnable() { PhysicsScene::Current(); }
void Joint::OnDisable() { Release(); }
void Joint::OnDestroy() { Release(); }

void Joint::FixedUpdate() {
  if (!constraint) {
    Join();
    return;
  }
  // The other body went away: nothing holds this one any more.
  if (connectedBodyWas && !connectedBody) Release();
}

void Joint::Join() {
  Rigidbody* self = GetComponent<Rigidbody>();
  if (!self || !self->Body() || !self->Body()->Body()) return;
  Rigidbody* other = connectedBody.Get();
  btRigidBody* b = other && other->Body() ? other->Body()->Body() : nullptr;
  // A connected body that is not built yet means wait: going on with a null b would tie this one
  // to the world.
  if (other && !b) return;
  constraint = Make(*self->Body()->Body(), b);
  if (!constraint) return;
  // Bullet compares an impulse, not a force: a breakForce of 500 gives a threshold of 10.
  if (breakForce > 0) constraint->setBreakingImpulseThreshold(breakForce * 0.02f);
  PhysicsWorld::Current().Dynamics().addConstraint(constraint.get(), !enableCollision);
  connectedBodyWas = other != nullptr;
}

void Joint::Release() {
  if (!constraint) return;
  if (PhysicsWorld::Exists()) PhysicsWorld::Current().Dynamics().removeConstraint(constraint.get());
  if (Rigidbody* self = GetComponent<Rigidbody>()) self->WakeUp();
  if (Rigidbody* other = connectedBody.Get()) other->WakeUp();
  // Freed only after the removal above, since the world holds a plain pointer to it.
  constraint.reset();
}
