#pragma once
// One piece of cargo on the Cargo mode's truck, and the zones where a piece
// counts as lost. A piece leaves its parent at start (it rides loose on the
// bed) and registers with the Cargo rule.

#include "platform/engine.h"

class Cargo : public Component {
 public:
  bool isFall = false;

  void Start() override;
  // Lost: unregistered once, and never after the run has ended.
  void SetFall();
};

class CargoLimit : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};
