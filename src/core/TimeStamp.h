#pragma once
// Time stamps of saved progress (Unix seconds in 64-bit store values): which
// ones a save text may bring, and time left until one without overflow, so a
// stamp written by another device or an old build can never wrap a timer.

#include <cstdint>

namespace TimeStamp {

// 3000-01-01T00:00:00Z: no timer of the game reaches beyond it.
constexpr int64_t kLatest = 32503680000;

// A stamp a save text may set: from the epoch up to kLatest.
constexpr bool IsPlausible(int64_t stamp) { return stamp >= 0 && stamp <= kLatest; }

// stamp - now, held at the 64-bit limits instead of wrapping.
int64_t Until(int64_t stamp, int64_t now);

}  // namespace TimeStamp
