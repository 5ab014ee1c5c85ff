/*
 * Subtracts with an overflow check; on overflow the larger operand decides which limit is
 * returned.
 */
#include "core/TimeStamp.h"

#include <limits>

int64_t TimeStamp::Until(int64_t stamp, int64_t now) {
  int64_t left = 0;
  if (!__builtin_sub_overflow(stamp, now, &left)) return left;
  return stamp < now ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
