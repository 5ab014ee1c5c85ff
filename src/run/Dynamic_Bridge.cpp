/*
 * Switches the car's detached spheres off and on, with isStart choosing which of the two trigger
 * callbacks does its work.
 */
#include "run/Dynamic_Bridge.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/CollisionController.h"

DUSTLINE_COMPONENT(Dynamic_Bridge)

void Dynamic_Bridge::Describe(FieldVisitor& f) { f("isStart", isStart); }

void Dynamic_Bridge::OnTriggerEnter(Collider& other) {
  if (!isStart) return;
  const std::string& name = other.gameObject->name;
  if (name.size() >= 6 && name.rfind("Sphere", 0) == 0) other.gameObject->SetActive(false);
}

void Dynamic_Bridge::OnTriggerExit(Collider& other) {
  if (isStart) return;
  GameObject* root = other.gameObject->transform->Root()->gameObject;
  if (!root->CompareTag("Player")) return;
  // The spheres are no longer children of the car, and being inactive they set off no trigger, so
  // the car's controller leads to them.
  CollisionController* crash = root->GetComponentInChildren<CollisionController>(true);
  if (crash == nullptr) return;
  for (auto& sphere : {crash->s1, crash->s2}) {
    if (sphere) sphere->SetActive(true);
  }
}
