/*
 * Turns the car's first touch on a coin into one payout, then shows the effects and hides the
 * coin.
 */
#include "run/MoneyObj.h"

#include "platform/physics.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"

DUSTLINE_COMPONENT(MoneyObj)

void MoneyObj::Describe(FieldVisitor& f) {
  f("go_Money", go_Money);
  f("go_Particle", go_Particle);
  f("reward", reward);
}

void MoneyObj::OnTriggerEnter(Collider& other) {
  if (other.gameObject != nullptr && other.gameObject->CompareTag("Player")) Collect();
}

void MoneyObj::Collect() {
  if (!isActive) return;
  // Cleared before the payout, so a second collider of the same car entering pays nothing.
  isActive = false;
  for (const auto& particle : go_Particle) {
    if (!particle) continue;
    // Detached first, so hiding go_Money cannot hide a sparkle parented under it.
    particle->transform->SetParent(nullptr, true);
    particle->SetActive(true);
  }
  if (go_Money) go_Money->SetActive(false);
  if (LevelController::instance) LevelController::instance->SaveTrickOnAction(reward, true);
  if (UI_Controller::instance) UI_Controller::instance->PlayAnimMoney();
}
