#pragma once
// The keys quest's counter: counts the keys taken against the location's
// target, shows "n/target" on the HUD and marks the quest done when reached.
// The keys of the level register with it; a restart shows them all again.

#include "platform/engine.h"

#include <vector>

class KeyObj;

class KeyController : public Component {
 public:
  static inline Ref<KeyController> instance;

  int keys = 0;
  int keysMax = 0;
  bool isCan = false;
  std::vector<Ref<KeyObj>> list_Keys;
  bool isInit = false;
  float timerInit = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Setup();
  void AddKey();
  void Finish();

 private:
  void ShowCount();
};
