/*
 * Frees each cargo piece from its parent, registers it with the Cargo rule, and takes it off that
 * rule when it enters a loss zone.
 */
#include "career/Cargo.h"

#include "career/DailyModeController.h"
#include "career/DailyMode_Cargo.h"
#include "platform/physics.h"

DUSTLINE_COMPONENT(Cargo)
DUSTLINE_COMPONENT(CargoLimit)

void Cargo::Start() {
  // The piece rides loose on the bed from here on.
  transform->SetParent(nullptr, true);
  if (DailyMode_Cargo* rule = DailyMode_Cargo::instance) rule->Register(this);
  else Log::Error("Cargo {}: no Cargo rule in the scene", Name());
}

void Cargo::SetFall() {
  if (isFall) return;
  const DailyModeController* service = DailyModeController::instance;
  // A piece that drops after the finish no longer counts; without the service the loss is still
  // recorded.
  if (service != nullptr && service->isFinish) return;
  isFall = true;
  if (DailyMode_Cargo* rule = DailyMode_Cargo::instance) rule->Unregister(this);
}

void CargoLimit::OnTriggerEnter(Collider& other) {
  // After Start a piece is its own root, so a collider on one of its children still leads to the
  // Cargo.
  Transform* root = other.transform->Root();
  if (Cargo* piece = root != nullptr ? root->gameObject->GetComponent<Cargo>() : nullptr) piece->SetFall();
}
