#pragma once
// The race scene's screen. When a race scene starts it asks the garage to open
// the multiplayer menu again once the player is back in the "menu" scene.

#include "platform/engine.h"

class MP_UI : public Component {
 public:
  void Start() override;
};
