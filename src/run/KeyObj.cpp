/*
 * Registers a key with the counter after one second, retrying each second until a counter exists.
 * When a qualifying car enters, it reports the key and hides the object, whether or not the
 * counter still accepts keys.
 */
#include "run/KeyObj.h"

#include "run/QualifyingCar.h"

#include "run/KeyController.h"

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

bool KeyObj::IsQualifyingCar(const GameObject* root) { return QualifyingCar::Is(root); }

void KeyObj::Enter(GameObject* root) {
  if (!IsQualifyingCar(root)) return;
  if (KeyController::instance) KeyController::instance->AddKey();
  gameObject->SetActive(false);
}

void KeyObj::OnTriggerEnter(Collider& other) {
  Enter(QualifyingCar::RootOf(other));
}
