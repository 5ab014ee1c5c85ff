#pragma once
// Marks the driver figure's object that plays the chosen animation set; it holds
// nothing itself (the animator on the same object gets "AnimationID").

#include "platform/engine.h"

class AnimData : public Component {};
