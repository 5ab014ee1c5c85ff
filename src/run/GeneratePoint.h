#pragma once
// A fuel-can point of an endless road block: while the car comes within 7 to
// 20 units of it with less than half a tank, it puts one fuel can down; a car
// back at half a tank inside that window takes the can away again.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

class GameObject;
class GenerateBlock;

enum class PointType : int { Fuel = 0 };
DUSTLINE_ENUM_NAMES(PointType, {0, "Fuel"})

class GeneratePoint : public Component {
 public:
  // --- designer fields ---
  PointType pointType = PointType::Fuel;

  // --- runtime ---
  Ref<GenerateBlock> genBlock;
  Ref<GameObject> obj;  // the can this point put down
  bool isSpawned = false;
  float distToCar = 0;  // point x - car x, kept from the last frame without a car

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // One frame for a car at x with `fuel` of `fuelMax` (no car: nullptr).
  void Step(const float* carX, float fuel, float fuelMax);
};
