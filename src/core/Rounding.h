#pragma once
// Whole numbers from fractions the way the game shows and stores them: halves
// go to the even neighbour. Out-of-range and NaN inputs saturate instead of
// being undefined, since designer values and backend texts feed these.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Rounding {

inline int32_t HalfEvenToInt(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint uses the current rounding mode, which is round-half-to-even by default.
  const double r = std::nearbyint(value);
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

}  // namespace Rounding
