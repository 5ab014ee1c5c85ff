#pragma once
// A key of the keys quest, a trigger in the level: it registers with the keys
// counter a second after it starts and hides itself when the player's car
// drives through it.

#include "platform/engine.h"

class KeyObj : public Component {
 public:
  bool isInit = false;
  float timerInit = 0;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Registers with the keys counter.
  void Setup();
  // A collider of `root` entered the key.
  void Enter(GameObject* root);
  // A car counts when tagged "Player", named with six characters or more,
  // not one of its detached spheres, and carrying the driving rules.
  static bool IsQualifyingCar(const GameObject* root);
};
