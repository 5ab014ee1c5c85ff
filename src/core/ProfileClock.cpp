#include "core/ProfileClock.h"

#include "rewards/GameClock.h"

#include <cmath>

namespace ProfileClock {

namespace {
int64_t DeviceLocalNow() { return static_cast<int64_t>(std::trunc(DeviceLocalUnixTime())); }
}  // namespace

int64_t GameNow() { return GameClock::instance ? GameClock::instance->NowUnix() : DeviceLocalNow(); }

int64_t SettledNow() {
  if (GameClock::instance && GameClock::instance->isInitialized) return GameClock::instance->NowUnix();
  return DeviceLocalNow();
}

}  // namespace ProfileClock
