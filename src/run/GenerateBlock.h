#pragma once
// One block of the endless level's road: the point the next block joins at,
// and the fuel-can points inside it. Removes itself, points and all, once the
// player car is more than 250 units past it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

class GeneratePoint;
class Transform;

class GenerateBlock : public Component {
 public:
  // --- designer fields ---
  Ref<Transform> connectPoint;

  // --- runtime ---
  std::vector<Ref<GeneratePoint>> spawnPoints;  // each point adds itself at its Start
  float distToCar = 0;                          // car x - block x

  void Update() override;
  void Describe(FieldVisitor& f) override;

  // Removes the fuel cans its points have put down.
  void Restart();
};
