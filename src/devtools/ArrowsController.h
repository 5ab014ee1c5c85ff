#pragma once
// Developer key: Space plays the object's "Explode" animation and removes the
// object when the clip has run.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class Animator;

class ArrowsController : public Component {
 public:
  Ref<Animator> animator;  // the object's own when unset
  float AnimationTime = 0;  // seconds of the "Explode" clip
  bool isRunning = false;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  Routine Explode(float time);
};
