#pragma once
// A jump pad: every qualifying car entering it gets an impulse along the pad's
// up direction, with its frame smoother off for the kick.

#include "platform/engine/Component.h"

class Dynamic_Jump : public Component {
 public:
  float force = 0;
  int launches = 0;  // cars launched in this scene

  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;
};
