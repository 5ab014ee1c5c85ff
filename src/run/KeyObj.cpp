#include "run/KeyObj.h"

#include "run/QualifyingCar.h"

#include "platform/physics.h"
#include "run/KeyController.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(KeyObj)

void KeyObj::Update() {
  if (isInit) return;
  timerInit += Time::deltaTime;
  if (timerInit >= 1) Setup();
}

void KeyObj::Setup() {
  KeyController* counter = KeyController::instance;
  if (counter == nullptr) {
    timerInit = 0;  // try again a second later
    return;
  }
  counter->list_Keys.push_back(this);
  isInit = true;
}

bool KeyObj::IsQualifyingCar(const GameObject* root) {
  // The car's frame smoother marks a real car; until every car carries it, the driving
  // rules (beside it on every car) stand in for it.
  return QualifyingCar::Is(root, false) && root->GetComponent<VehicleRules>() != nullptr;
}

void KeyObj::Enter(GameObject* root) {
  if (!IsQualifyingCar(root)) return;
  if (KeyController::instance) KeyController::instance->AddKey();
  gameObject->SetActive(false);
}

void KeyObj::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.AttachedRigidbody();
  GameObject* root = body != nullptr ? body->gameObject : other.gameObject->transform->Root()->gameObject;
  Enter(root);
}
