#pragma once
// Lets a body turn about one axis through an anchor, relative to another body or the
// world, optionally within limits (degrees).

#include "platform/physics/Joint.h"

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minAngle = -45;
  float maxAngle = 45;
  void Describe(FieldVisitor& f) override;

 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b) override;
};
