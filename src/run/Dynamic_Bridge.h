#pragma once
// The two ends of a narrow bridge: the start end switches the car's detached
// collision spheres off as they enter, the far end switches them on again as
// the car leaves it.

#include "platform/engine/Component.h"

class Dynamic_Bridge : public Component {
 public:
  bool isStart = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(FieldVisitor& f) override;
};
