#pragma once
// Escape, the key the phone's back button sends, quits the game. Placed in the
// menu only: in a level it would quit without banking the run.

#include "platform/engine/Component.h"

class QuitOnEscapeOrBack : public Component {
 public:
  void Update() override;
};
