#include "core/ProfileClock.h"

#include "platform/device.h"

namespace ProfileClock {

int64_t GameNow() { return DeviceClock::UnixSeconds(); }

}  // namespace ProfileClock
