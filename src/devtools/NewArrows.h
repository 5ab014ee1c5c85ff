#pragma once
// Developer key: Return loads the current scene again by its name.

#include "platform/engine/Component.h"

class NewArrows : public Component {
 public:
  void Update() override;
};
