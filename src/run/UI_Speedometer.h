#pragma once
// An alternative gauge set a level layout may carry: a speed needle over
// 0..120 km/h, a fuel needle over the car's capacity, and a lamp that blinks
// while the tank is below a quarter.

#include "platform/engine.h"

class UI_Speedometer : public Component {
 public:
  // --- designer fields ---
  Ref<Transform> arrowSpeed, arrowFuel;
  Ref<GameObject> fuelLamp;
  float lampSpeed = 1;  // blink rate
  // Kept for layouts that set them; they take no part in the gauges.
  float lerpSpeed = 1;
  bool isViewLamp = false;
  float lerp = 0;
  float curS = 0;

  // --- state ---
  float timerViewLamp = 0;
  float _speed = 0;
  float _fuel = 0;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // One frame of `dt` seconds.
  void Step(float dt);
};
