/*
 * Acts once, at start, so the player car must be registered by then; outside the menu scene the
 * handbrake is left alone.
 */
#include "run/BreakMenu.h"

#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(BreakMenu)

void BreakMenu::Start() {
  if (SceneManager::GetActiveScene().name != "menu") return;
  if (VehicleRules::instance) VehicleRules::instance->SetHandbrake(1);
}
