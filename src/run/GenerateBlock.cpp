/*
 * Destroys the block once the car is far enough past it along x; Restart removes the cans its
 * points still hold.
 */
#include "run/GenerateBlock.h"

#include "platform/engine.h"
#include "run/Block.h"
#include "run/GeneratePoint.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(GenerateBlock)

void GenerateBlock::Describe(FieldVisitor& f) { f("connectPoint", connectPoint); }

void GenerateBlock::Update() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr || gameObject->IsDestroyed()) return;
  // Negative while the block is still ahead of the car, so such a block stays.
  distToCar = car->transform->Position().x - transform->Position().x;
  // The points are children: they go with the block; cans already down stay.
  if (distToCar > Block::kRemoveBehind) Object::Destroy(gameObject);
}

void GenerateBlock::Restart() {
  for (auto& point : spawnPoints) {
    if (point && point->obj) {
      Object::Destroy(point->obj.Get());
      point->obj.Reset();
    }
  }
}
