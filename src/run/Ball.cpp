/*
 * Each physics step overwrites only z with the car's; x and y are left as they are.
 */
#include "run/Ball.h"

#include "platform/engine.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(Ball)

void Ball::FixedUpdate() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) return;
  const Vector3 p = transform->Position();
  transform->SetPosition(Vector3{p.x, p.y, car->transform->Position().z});
}
