/*
 * Decides frame by frame whether a fuel can stands at the point. Start enters the point in its
 * parent block's spawnPoints, through which GenerateBlock::Restart reaches obj; Update feeds the
 * car's position and fuel to Step.
 */
#include "run/GeneratePoint.h"

#include "platform/engine.h"
#include "run/GenerateBlock.h"
#include "run/GenerateController.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(GeneratePoint)

void GeneratePoint::Describe(FieldVisitor& f) { f("pointType", pointType); }

void GeneratePoint::Start() {
  Transform* parent = transform->Parent();
  genBlock = parent != nullptr ? parent->gameObject->GetComponent<GenerateBlock>() : nullptr;
  if (genBlock) {
    genBlock->spawnPoints.push_back(this);
  } else {
    Log::Warning("GeneratePoint {}: its parent is not a road block", gameObject->name);
  }
}

void GeneratePoint::Update() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) {
    Step(nullptr, 0, 0);
    return;
  }
  const float x = car->transform->Position().x;
  Step(&x, car->fuel, car->fuelMax);
}

void GeneratePoint::Step(const float* carX, float fuel, float fuelMax) {
  if (carX != nullptr) distToCar = transform->Position().x - *carX;
  // The distance is positive while the point is ahead: a point at 115 with the car at 100 gives 15
  // and passes, one behind the car fails.
  if (!(distToCar > 7.0f && distToCar < 20.0f)) return;
  // No car, or a tank of no size: no share of it can be told.
  if (carX == nullptr || !(fuelMax > 0)) return;
  if (pointType == PointType::Fuel) {
    // Exactly half counts as enough: 30 of 60 removes the can.
    if (fuel / fuelMax * 100.0f >= 50.0f) {
      if (obj) {
        Object::Destroy(obj.Get());
        obj.Reset();
      }
    } else if (!isSpawned) {
      GenerateController* builder = GenerateController::instance;
      const std::string can = builder != nullptr ? builder->GetGenerateObj(pointType) : "";
      if (!can.empty()) {
        // The template's own rotation, at the point.
        if (GameObject* copy = Object::Instantiate(can)) {
          copy->transform->SetPosition(transform->Position());
          obj = copy;
          builder->CanPut(copy);
        }
      }
    }
  }
  // Not cleared again here, so a point whose can was removed puts down no second one. A failed
  // copy leaves it false and is tried again.
  if (obj) isSpawned = true;
}
