#pragma once
// Holds the car shown in the garage still: when the menu scene starts, the
// player car's handbrake is pulled.

#include "platform/engine.h"

class BreakMenu : public Component {
 public:
  void Start() override;
};
