/*
 * Copies the followed transform's position every frame, leaving rotation alone; the player's car
 * is adopted once it exists.
 */
#include "run/target.h"

#include "platform/engine.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(target)

void target::Describe(FieldVisitor& f) { f("t", t); }

void target::Update() {
  if (!t && VehicleRules::instance) t = VehicleRules::instance->transform;
  if (t) transform->SetPosition(t->Position());
}
