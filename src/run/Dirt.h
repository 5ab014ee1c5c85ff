#pragma once
// A stretch of dirt: every wheel that stays in the zone (its box) gets the
// dirt's forward friction each physics step. Leaving the zone gives nothing back.
// A wheel is a ray, not a collider, so the zone looks for wheels inside its box
// itself rather than waiting for trigger contacts that never come.

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsTypes.h"

class WheelCollider;

class Dirt : public Component {
 public:
  WheelFrictionCurve v;

  void Start() override;
  void FixedUpdate() override;

  bool Contains(const WheelCollider& wheel) const;
};
