#pragma once
// The flips quest's counter: counts the car's flips against the location's
// target, shows "n/target" on the HUD and marks the quest done when reached.
// One per level scene, on the run controller's object; kept over continues.

#include "platform/engine.h"

class FlipController : public Component {
 public:
  static inline Ref<FlipController> instance;

  int flips = 0;
  int flipsMax = 0;
  bool isCan = false;  // counting

  FlipController();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Setup();
  void AddFlip();
  void Finish();

 private:
  void ShowCount();
};
