#pragma once
// A coin placed in the level: the player's car drives through it once per
// scene, its sparkle stays where it was taken, and its value joins the run's
// trick money that survives a continue.

#include "platform/engine.h"

class MoneyObj : public Component {
 public:
  // --- designer fields ---
  Ref<GameObject> go_Money;                // the coin's visible part
  std::vector<Ref<GameObject>> go_Particle;
  int reward = 10;

  bool isActive = true;

  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  // The player's car took the coin.
  void Collect();
};
