#pragma once
// Water spray from a wheel: while the player's car is in water and the wheel
// turns faster than 100 rpm, the spray fades in within a second and throws its
// drops faster the faster the wheel turns; otherwise it fades out.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class ParticleSystem;
class WheelCollider;

class WheelWater : public Component {
 public:
  Ref<WheelCollider> wc;
  Ref<ParticleSystem> water;  // the spray made from the catalogue's template at start
  float emissionStart = 0;    // the template's emission multiplier
  Vector2 rpmMinMax{1000, 2000};
  Vector2 speedparticleMinMax{3, 6};
  float rpmAbsolute = 0;

  void Start() override;
  void Update() override;

  // One frame with the wheel's |rpm| and whether the player's car is in water.
  void Step(float dt, float absRpm, bool inWater);
};
