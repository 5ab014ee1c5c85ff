#pragma once
// The Danger mode: a bomb on board goes off after 5 s below 40 km/h.

#include "platform/engine.h"

class DailyMode_Danger : public Component {
 public:
  static inline Ref<DailyMode_Danger> instance;

  // --- designer fields ---
  Ref<GameObject> objs;
  float minSpeed = 40;  // km/h
  float timerForWaitSpeedUp = 5;
  float timerForWaitBang = 5;

  // --- state ---
  float timerSpeedUp = 5;  // set from the designer waits at start
  float timerBang = 5;
  bool isCanCheckSpeed = false;

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
  void Start() override;
  void Update() override;
  // One frame at a car speed of `speedKmh`.
  void Step(float dt, float speedKmh);
};
