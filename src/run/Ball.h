#pragma once
// The football of a daily mode: kept in the driving plane at the car's depth.

#include "platform/engine/Component.h"

class Ball : public Component {
 public:
  void FixedUpdate() override;
};
