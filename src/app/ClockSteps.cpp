/*
 * Both calls come down to a number of seconds: a gain goes through the engine as time away,
 * anything else to DeviceClock::Advance alone.
 */
#include "app/ClockSteps.h"

#include "platform/device.h"
#include "platform/engine.h"

#include <cmath>

namespace ClockSteps {

bool Forward(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  Engine::SpendTimeAway(seconds);
  return true;
}

void SetTo(int64_t unixSeconds) {
  const double delta = static_cast<double>(unixSeconds) - DeviceClock::UnixTime();
  if (delta > 0) {
    Engine::SpendTimeAway(delta);
  } else {
    DeviceClock::Advance(delta);
  }
}

}  // namespace ClockSteps
