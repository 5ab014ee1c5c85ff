#pragma once
// A rope from the body's origin to a point in the world: each physics step the
// solver pulls the body along the line to the anchor with an impulse of at most
// maxForce x step, never pushing. The rope reels in faster than any car drives,
// so while it is tight it always pulls with its full force, through the anchor.

#include "platform/physics/Joint.h"

class RopeConstraint;

class RopeJoint : public Joint {
 public:
  Vector3 worldAnchor;  // where the rope is tied
  float maxForce = 1000;

  // Both may change while the rope is on; they take effect at the next step.
  void SetAnchor(Vector3 p);
  void SetMaxForce(float force);
  // The impulse the rope gave in the last step (0 when not joined).
  float AppliedImpulse() const;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b) override;

 private:
  RopeConstraint* rope = nullptr;  // owned by the base while joined
};
