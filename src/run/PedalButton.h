#pragma once
// An on-screen pedal: a touch area with an input value 0..1 and a pressed
// flag. A finger (or the scripted driver) presses and releases it; the value
// follows the touch, rising to 1 while held and falling back to 0 when let go.

#include "platform/engine.h"

class PedalButton : public Component {
 public:
  // --- designer fields ---
  float sensitivity = 5;  // how fast the value rises while held, per second
  float gravity = 5;      // how fast it falls back once released, per second

  // --- state ---
  float input = 0;
  bool pressed = false;

  void Update() override;
  void Describe(FieldVisitor& f) override;

  // A finger goes down on the pedal, or lifts off it.
  void Press() { pressed = true; }
  void Release() { pressed = false; }
  // Value and touch back to rest at once, as the end of a run does.
  void ResetPedal() {
    input = 0;
    pressed = false;
  }
  // One frame of `dt` seconds.
  void Step(float dt);
};
