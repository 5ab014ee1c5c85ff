#pragma once
// An updraft: while the car is inside, each frame it is pushed along the
// zone parent's up direction, as an acceleration in the car body's own frame.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Rigidbody;

class Dynamic_Air : public Component {
 public:
  float force = 0;
  bool isJump = false;
  Ref<Rigidbody> rb;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(FieldVisitor& f) override;
};
