#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Fields.h"

void WheelFrictionCurve::Describe(FieldVisitor& f) {
  f("extremumSlip", extremumSlip);
  f("extremumValue", extremumValue);
  f("asymptoteSlip", asymptoteSlip);
  f("asymptoteValue", asymptoteValue);
  f("stiffness", stiffness);
}

void JointSpring::Describe(FieldVisitor& f) {
  f("spring", spring);
  f("damper", damper);
  f("targetPosition", targetPosition);
}
