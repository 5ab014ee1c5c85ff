#pragma once
// The clock readings the profile, the crates and the registry take: the shared
// game clock's "now" as whole Unix seconds. Kept in one place so every timer of
// these records reads the same source.

#include <cstdint>

namespace ProfileClock {

// The game clock's now in whole Unix seconds (fraction dropped). While the clock
// is absent the device clock stands in.
int64_t GameNow();

}  // namespace ProfileClock
