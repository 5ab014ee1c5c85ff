/*
 * Detaches the car's two spheres, hides them, clears away other marked spheres in the scene, and
 * from then on copies the positions of p1 and p2 to them each frame.
 */
#include "run/CollisionController.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "run/sphereContr.h"

DUSTLINE_COMPONENT(CollisionController)

void CollisionController::Describe(FieldVisitor& f) {
  f("s1", s1);
  f("s2", s2);
  f("p1", p1);
  f("p2", p2);
}

void CollisionController::Start() {
  for (const Ref<GameObject>& sphere : {s1, s2}) {
    if (!sphere) continue;
    sphere->transform->SetParent(nullptr, true);
    for (Renderer* mesh : sphere->GetComponentsInChildren<Renderer>(true)) mesh->SetEnabled(false);
  }
  // An earlier car's pair stays in the level when that car goes: remove it.
  for (sphereContr* marker : Object::FindObjectsOfType<sphereContr>(true)) {
    GameObject* owner = marker->gameObject;
    // The new car's own spheres carry the same marker and must survive the sweep.
    if (owner == s1.Get() || owner == s2.Get()) continue;
    Object::Destroy(owner);
  }
}

void CollisionController::Update() { Follow(); }

void CollisionController::Follow() {
  // One missing reference leaves both spheres where they are.
  if (!s1 || !s2 || !p1 || !p2) return;
  s1->transform->SetPosition(p1->Position());
  s2->transform->SetPosition(p2->Position());
}
