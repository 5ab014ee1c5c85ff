#include "run/PedalButton.h"

#include <algorithm>

DUSTLINE_COMPONENT(PedalButton)

void PedalButton::Describe(FieldVisitor& f) {
  f("sensitivity", sensitivity);
  f("gravity", gravity);
}

void PedalButton::Step(float dt) {
  // Unscaled time: the pedal answers the finger even in slow motion.
  if (pressed) {
    input = std::min(1.0f, input + std::max(0.0f, sensitivity) * dt);
  } else {
    input = std::max(0.0f, input - std::max(0.0f, gravity) * dt);
  }
}

void PedalButton::Update() { Step(Time::unscaledDeltaTime); }
