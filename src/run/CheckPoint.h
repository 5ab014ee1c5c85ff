#pragma once
// One trigger volume along a level's track: an ordinary checkpoint, a death
// zone (`Fall`), the end of the track (`EndArea`) or the finish (`EndArea` and
// `isFinish`). It reacts to the player car once until it is re-armed, and a
// cargo or pushed object entering it completes its quest.

#include "platform/engine/Component.h"

class CheckPoint : public Component {
 public:
  // Objects on this layer pass through checkpoints unnoticed.
  static constexpr int kIgnoredLayer = 11;

  // --- designer fields ---
  bool EndArea = false;
  bool Fall = false;
  bool active = true;
  bool isFinish = false;
  int id = 0;  // 1..n in x order along the track

  CheckPoint();
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  void SetActiveTrue() { active = true; }
  void SetID(int value) { id = value; }

  // What entering does, for a collider on `layer`, tagged "Player" or not, on an
  // object whose root is `root` (the trigger callback passes the collider's).
  void Enter(GameObject* other, GameObject* root, int layer, bool isPlayer);
};
