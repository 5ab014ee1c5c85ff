#pragma once
// Marks a daily mode's own car: it is no catalogue car, so it reads and writes
// none of the player's upgrade, paint or chosen-car keys.

#include "platform/engine/Component.h"

class DailyMode_Car : public Component {};
