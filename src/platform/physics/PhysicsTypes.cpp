/*
 * Passes the tuning values of wheel grip and suspension springs to a field visitor by name, and
 * merges two surfaces' friction or bounce into one number.
 */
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

namespace {
// Ranks the modes separately because the enum's own numbers put Minimum (2) above Multiply (1),
// while Multiply has to win.
int Strength(PhysicMaterialCombine mode) {
  switch (mode) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
  }
  return 0;
}
}  // namespace

float CombinePhysicValues(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
  // Minimum 0.6 against Multiply 0.5 is multiplied, giving 0.3, whichever side comes first.
  const PhysicMaterialCombine mode = Strength(modeB) > Strength(modeA) ? modeB : modeA;
  switch (mode) {
    case PhysicMaterialCombine::Minimum: return a < b ? a : b;
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return a > b ? a : b;
    case PhysicMaterialCombine::Average: break;
  }
  // A mode outside the enum also ends here.
  return (a + b) * 0.5f;
}
