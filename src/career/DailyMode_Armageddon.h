#pragma once
// The Armageddon mode: meteors fall ahead of the car; reach the finish untouched.

#include "platform/engine.h"

#include <string>

class DailyMode_Armageddon : public Component {
 public:
  static inline Ref<DailyMode_Armageddon> instance;

  // --- designer fields ---
  Ref<Transform> trParent_CrashObj;  // parent of the hazards
  std::string meteor;                // the meteor template
  Vector2 spawn_TimeRandom{3, 10};
  Vector2 spawn_DistRandom{25, 50};
  float moveSpeedK = 3.6f;

  // --- state ---
  bool isInit = false;
  float spawn_Time = 0;

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
  void Update() override;
  void ResetTime();
  void GenerateMeteor();
};
