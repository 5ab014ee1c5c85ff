#pragma once
// Turns a prop slowly about its own axes: a few hundredths of a degree to half
// a degree per frame about each, drawn when it starts.

#include "platform/engine/Component.h"

class gravityRotation : public Component {
 public:
  float x = 0, y = 0, z = 0;  // degrees per frame

  void Start() override;
  void Update() override;
};
