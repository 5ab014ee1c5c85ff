#pragma once
// Marks one of a car's detached collision spheres, so that a newer car can find
// and remove the pair an earlier car left in the level.

#include "platform/engine/Component.h"

class sphereContr : public Component {};
