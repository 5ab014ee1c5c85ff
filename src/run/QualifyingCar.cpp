/*
 * Resolves a collider to its root object and tests that root by tag, name and component.
 */
#include "run/QualifyingCar.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/StepInterpolation.h"

GameObject* QualifyingCar::RootOf(const Collider& collider) {
  if (Rigidbody* body = collider.AttachedRigidbody()) return body->gameObject;
  return collider.gameObject->transform->Root()->gameObject;
}

bool QualifyingCar::Is(const GameObject* root, bool needSmoother) {
  if (root == nullptr || !root->CompareTag("Player")) return false;
  // rfind from position 0 is a prefix test: "SphereLeft" is refused, "BigSphere" passes, and "Car"
  // fails for having 3 characters.
  if (root->name.size() < 6 || root->name.rfind("Sphere", 0) == 0) return false;
  return !needSmoother || root->GetComponent<StepInterpolation>() != nullptr;
}
