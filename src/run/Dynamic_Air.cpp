/*
 * Remembers the body of a qualifying car on entry and accelerates it in Update until a qualifying
 * car leaves.
 */
#include "run/Dynamic_Air.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/QualifyingCar.h"

DUSTLINE_COMPONENT(Dynamic_Air)

void Dynamic_Air::Describe(FieldVisitor& f) { f("force", force); }

void Dynamic_Air::OnTriggerEnter(Collider& other) {
  GameObject* root = QualifyingCar::RootOf(other);
  if (!QualifyingCar::Is(root)) return;
  isJump = true;
  rb = root->GetComponent<Rigidbody>();
}

void Dynamic_Air::OnTriggerExit(Collider& other) {
  // Clearing the flag is enough to end the push; rb keeps its value until the next entry replaces
  // it.
  if (QualifyingCar::Is(QualifyingCar::RootOf(other))) isJump = false;
}

void Dynamic_Air::Update() {
  if (!isJump || !rb) return;
  Transform* parent = transform->Parent() != nullptr ? transform->Parent() : transform;
  rb->AddRelativeForce(parent->Up() * force, ForceMode::Acceleration);
}
