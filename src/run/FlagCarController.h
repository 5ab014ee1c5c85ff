#pragma once
// A car's flag: detached to the scene root when it is made, so it does not tip
// with the body, and gone the frame after its car.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameObject;

class FlagCarController : public Component {
 public:
  Ref<GameObject> parent;

  void Awake() override;
  void Update() override;
};
