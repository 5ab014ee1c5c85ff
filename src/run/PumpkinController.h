#pragma once
// A seasonal pumpkin on the track: the car driving through it adds one to the
// player's pumpkins (saved at once), its burst effect plays for 2 s where it
// stood, and the pumpkin is gone until the scene loads again.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;

class PumpkinController : public Component {
 public:
  Ref<GameObject> part;
  bool collected = false;  // one pumpkin however many car colliders enter at once

  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  void Collect();
  static inline int collectedInScene = 0;  // for the run report
};
