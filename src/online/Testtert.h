#pragma once
// A check that components start: writes the number 1 to the log twice.

#include "platform/engine.h"

class Testtert : public Component {
 public:
  void Start() override;
};
