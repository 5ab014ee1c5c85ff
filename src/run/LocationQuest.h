#pragma once
// The location's quest within one level scene: it arms the quest at every
// spawn at the start or a restart (the quest parents, the counters, the cargo
// sensor, the start window), keeps the cargo's health over a continue and
// sets a level's cargo sensor up again at every respawn. It sits on the run
// controller's object, made there the first time the run asks for it.

#include "platform/engine.h"

class HealthController;
class LevelController;

class LocationQuest : public Component {
 public:
  Ref<HealthController> hpObj;  // the cargo sensor the HP quest set up
  // Health and maximum of the car's cargo kept over a continue.
  bool hasTemp = false;
  float tempHp = 0, tempHpMax = 0;

  // The scene's quest state on `level`'s object, made when missing.
  static LocationQuest* For(LevelController& level);

  // --- what the run controller calls ---
  static void SetupQuest(LevelController& level);
  static void SaveQuestTemp(LevelController& level);
  static void SetupQuestLastCP(LevelController& level);
  // Every respawn: a cargo sensor that the quest set up starts again at full health.
  static void ResetDynamic(LevelController& level);
};
