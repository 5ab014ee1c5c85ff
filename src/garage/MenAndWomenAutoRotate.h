#pragma once
// A showroom decoration that keeps turning: the designer's degrees are scaled
// once by the frame time at start, then applied every physics step.

#include "platform/engine.h"

class MenAndWomenAutoRotate : public Component {
 public:
  float rotation_x = 0, rotation_y = 0, rotation_z = 0;
  void Start() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;
};
