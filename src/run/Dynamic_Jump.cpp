/*
 * Gives a qualifying car that enters a single impulse and counts the launch.
 */
#include "run/Dynamic_Jump.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/QualifyingCar.h"
#include "run/StepInterpolation.h"

DUSTLINE_COMPONENT(Dynamic_Jump)

void Dynamic_Jump::Describe(FieldVisitor& f) { f("force", force); }

void Dynamic_Jump::OnTriggerEnter(Collider& other) {
  GameObject* root = QualifyingCar::RootOf(other);
  if (!QualifyingCar::Is(root)) return;
  Rigidbody* rb = root->GetComponent<Rigidbody>();
  StepInterpolation* fui = root->GetComponent<StepInterpolation>();
  if (rb == nullptr) return;
  if (fui != nullptr) fui->SetEnabled(false);
  // An impulse is divided by the body's mass: a force of 3000 on a mass of 1500 adds 2 to its
  // velocity along the pad's up.
  rb->AddForce(transform->Up() * force, ForceMode::Impulse);
  if (fui != nullptr) fui->SetEnabled(true);
  ++launches;
}
