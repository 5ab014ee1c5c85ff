/*
 * Chooses which GameClock reading to return; without a clock object both functions read the same
 * one.
 */
#include "core/ProfileClock.h"

#include "rewards/GameClock.h"

#include <cmath>

namespace ProfileClock {

int64_t GameNow() { return GameClock::instance ? GameClock::NowUnixOrMin() : GameClock::NowUnixOrDevice(); }

int64_t SettledNow() { return GameClock::NowUnixOrDevice(); }

}  // namespace ProfileClock
