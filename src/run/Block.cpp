/*
 * Compares x positions in each physics step, so clearing passed blocks needs no call from the
 * builder; at exactly 250 units behind, a block still stands.
 */
#include "run/Block.h"

#include "platform/engine.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(Block)

void Block::Describe(FieldVisitor& f) {
  f("pointLeft", pointLeft);
  f("pointRight", pointRight);
  f("Brake", Brake);
}

void Block::Start() {
  if (Brake) Brake->SetActive(false);
}

void Block::FixedUpdate() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr || gameObject->IsDestroyed()) return;
  if (IsFarBehind(car->transform->Position().x, transform->Position().x)) Object::Destroy(gameObject);
}
