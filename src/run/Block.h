#pragma once
// One block of an older generated level's road: the two joints where it meets
// its neighbours, and a brake object hidden at start. A block removes itself
// once the player car is more than 250 units past it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;
class Transform;

class Block : public Component {
 public:
  // Blocks further behind the car than this are gone.
  static constexpr float kRemoveBehind = 250.0f;

  // --- designer fields ---
  Ref<Transform> pointLeft, pointRight;
  Ref<GameObject> Brake;

  void Start() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;

  // A block at `blockX` is behind a car at `carX` by more than the limit.
  static bool IsFarBehind(float carX, float blockX) { return carX - blockX > kRemoveBehind; }
};
