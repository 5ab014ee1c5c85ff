#pragma once
// Keeps a prop (a dust cloud) on a transform; the player's car when none is set.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Transform;

class target : public Component {
 public:
  Ref<Transform> t;

  void Update() override;
  void Describe(FieldVisitor& f) override;
};
