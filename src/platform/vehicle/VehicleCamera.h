#pragma once
// How the follow camera frames one car: field of view range, yaw and lead with speed,
// offsets. The car that becomes the current car makes its settings the current ones.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class VehicleCamera : public Component {
 public:
  float minFOV = 50;
  float maxFOV = 65;
  float maxYaw = 10;
  float maxLead = 4;        // largest forward lead at top speed
  float forwardOffset = 2;
  float height = 3;
  float depthOffset = -12;

  static inline Ref<VehicleCamera> current;

  void Describe(FieldVisitor& f) override;
};
