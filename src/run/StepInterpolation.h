#pragma once
// Draws an object that moves in physics steps at in-between places in the
// frames between the steps: each frame it is shown on the line between its
// last two physics poses, never ahead of the last one. The car body effects
// switch it on and off on the player's car; the overturn reset switches it off
// while it lifts the car.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math.h"

class StepInterpolation : public Component {
 public:
  Vector3 pos0, pos1;  // position after the last-but-one and the last physics step
  Quaternion rot0, rot1;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

  // Takes the pose the last physics step left (the routine after every step).
  void Record();
  // The drawn pose at `t` (0..1) of the way from the last-but-one to the last step.
  void Draw(float t);
  // How far the clock is past the last physics step, in steps, clamped to 0..1.
  static float StepFraction(double now, double lastStep, float stepLength);

 private:
  Routine AfterEveryStep();
  void Capture();
  bool started = false;
  Coroutine recorder;
};
