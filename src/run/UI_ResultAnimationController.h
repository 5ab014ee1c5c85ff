#pragma once
// The designer's list of the result screen's panel motions; it has no
// behaviour of its own.

#include "platform/engine.h"
#include "platform/ui.h"

#include <vector>

class UI_ResultAnimationController : public Component {
 public:
  std::vector<Ref<Panel>> objsAnimation;
  void Describe(FieldVisitor& f) override { f("objsAnimation", objsAnimation); }
};
