#pragma once
// The Gravity mode: low gravity; the result is the time the car spent in the air.

#include "platform/engine.h"

class DailyMode_Gravity : public Component {
 public:
  static inline Ref<DailyMode_Gravity> instance;

  // --- designer fields ---
  Vector3 gravity{0, -3.27f, 0};
  Ref<GameObject> objs;

  // --- state ---
  Vector3 gravityDefault{0, -9.81f, 0};  // the world's gravity when the rule started
  float timeInAir = 0;
  bool isSetup = false;  // the rule changed the world's gravity and has not put it back

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // One frame: air time while the rear-left wheel is off the ground.
  void Step(float dt, bool rearLeftGrounded);
};
