#pragma once
// The clock readings the profile, the crates and the registry take, kept in one
// place so every timer of these records reads the same source.

#include <cstdint>

namespace ProfileClock {

// The game clock's now in whole Unix seconds (fraction dropped), read as it is:
// before the clock has started this is year one, as the crate timers expect.
// Without a clock object the device's local time stands in.
int64_t GameNow();

// The game clock's now once it has started, else the device's local time: for
// readers that must never see year one (the account age).
int64_t SettledNow();

}  // namespace ProfileClock
