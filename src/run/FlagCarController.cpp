/*
 * Notes its parent object before detaching to the scene root, then destroys itself once that
 * object is gone.
 */
#include "run/FlagCarController.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(FlagCarController)

void FlagCarController::Awake() {
  Transform* p = transform->Parent();
  parent = p != nullptr ? p->gameObject : nullptr;
  transform->SetParent(nullptr);
}

void FlagCarController::Update() {
  if (!parent || parent->IsDestroyed()) Object::Destroy(gameObject);
}
