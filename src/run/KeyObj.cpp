#include "run/KeyObj.h"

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
  if (root == nullptr || !root->CompareTag("Player")) return false;
  if (root->name.size() < 6 || root->name.rfind("Sphere", 0) == 0) return false;
  // The car's frame smoother marks a real car; the driving rules sit beside it on every car.
  return root->GetComponent<VehicleRules>() != nullptr;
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
