#pragma once
// The Weather mode: a night storm with lightning flashes; reach the finish.

#include "platform/engine.h"

#include <string>

class ColorGrading;

class DailyMode_Weather : public Component {
 public:
  static inline Ref<DailyMode_Weather> instance;

  // --- designer fields ---
  Ref<GameObject> objs;
  std::string lutTexture = "lut_storm";
  Ref<ColorGrading> camEffect;
  Vector2 timerBolt{1, 5};
  float effectMin = 0.1f, bolt_1 = 0.5f, bolt_2 = 1.0f;
  float speed_effectMin = 1, speed_bolt = 10, timer_bolt_pause = 0.25f;

  // --- state ---
  float timer = 0;
  int boltState = 0;  // 0 waiting, 1 first flash, 2 pause, 3 second flash

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
  void Update() override;
  // One frame of the lightning on the colour grading's blend.
  void Step(float dt);
};
