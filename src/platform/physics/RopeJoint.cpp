#include "platform/physics/RopeJoint.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/physics/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

DUSTLINE_COMPONENT(RopeJoint)

// One solver row: the body's velocity along the line to the anchor is driven
// toward a reel speed no car reaches, with the impulse clamped to [0, max].
class RopeConstraint : public btTypedConstraint {
 public:
  static constexpr btScalar kReelSpeed = 1000;  // m/s: the row never reaches its target

  explicit RopeConstraint(btRigidBody& a) : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a) {}

  btVector3 anchor{0, 0, 0};
  btScalar maxForce = 0;

  void getInfo1(btConstraintInfo1* info) override {
    info->m_numConstraintRows = 1;
    info->nub = 5;
  }

  void getInfo2(btConstraintInfo2* info) override {
    const btVector3 d = anchor - m_rbA.getCenterOfMassPosition();
    const btScalar length = d.length();
    btScalar* j = info->m_J1linearAxis;
    if (length < btScalar(1e-4)) {
      // The anchor at the body's origin gives no direction: no pull this step.
      j[0] = j[1] = j[2] = 0;
      info->m_constraintError[0] = 0;
      info->m_lowerLimit[0] = 0;
      info->m_upperLimit[0] = 0;
      return;
    }
    const btVector3 n = d / length;
    j[0] = n.x();
    j[1] = n.y();
    j[2] = n.z();
    // The line of action runs through the body's origin: no turning.
    info->m_J1angularAxis[0] = info->m_J1angularAxis[1] = info->m_J1angularAxis[2] = 0;
    info->m_constraintError[0] = kReelSpeed;
    info->cfm[0] = 0;
    info->m_lowerLimit[0] = 0;
    info->m_upperLimit[0] = maxForce / info->fps;
  }

  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }
};

void RopeJoint::Describe(FieldVisitor& f) {
  Joint::Describe(f);
  f("worldAnchor", worldAnchor);
  f("maxForce", maxForce);
}

std::unique_ptr<btTypedConstraint> RopeJoint::Make(btRigidBody& a, btRigidBody* b) {
  (void)b;  // a rope is tied to the world
  auto made = std::make_unique<RopeConstraint>(a);
  made->anchor = btVector3(worldAnchor.x, worldAnchor.y, worldAnchor.z);
  made->maxForce = maxForce;
  made->enableFeedback(true);
  rope = made.get();
  return made;
}

void RopeJoint::SetAnchor(Vector3 p) {
  worldAnchor = p;
  if (IsJoined() && rope != nullptr) rope->anchor = btVector3(p.x, p.y, p.z);
}

void RopeJoint::SetMaxForce(float force) {
  maxForce = force;
  if (IsJoined() && rope != nullptr) rope->maxForce = force;
}

float RopeJoint::AppliedImpulse() const {
  if (!IsJoined() || rope == nullptr) return 0;
  return static_cast<float>(rope->getAppliedImpulse());
}
