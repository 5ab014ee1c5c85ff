#pragma once
// Holds two bodies (or a body and the world) in their present relative pose.

#include "platform/physics/Joint.h"

class FixedJoint : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b) override;
};
