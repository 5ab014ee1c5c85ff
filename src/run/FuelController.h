#pragma once
// A fuel can on the track: the player's car driving through it fills the tank
// to the car's upgraded capacity. Hidden once taken; a spawn shows it again.

#include "platform/engine/Component.h"

#include <string>

class VehicleRules;

class FuelController : public Component {
 public:
  std::string fullFuel;  // effect template placed where the can was

  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  // The car takes the can.
  void Take(VehicleRules& car);
  // What taking a can adds to the fuel task: the litres that were missing from
  // the base tank, never less than nothing.
  static int TaskLitres(float baseCapacity, float fuel);
};
