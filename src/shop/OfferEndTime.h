#pragma once
// The stored end time every timed offer uses: whole seconds of the device's
// local wall clock since 1970 (not the game clock), stamped once as now plus
// the offer's duration; 0 means not stamped yet. Countdowns are written as
// hours, minutes and seconds without leading zeros, hours past 24 kept.

#include <cstdint>
#include <string>

class OfferEndTime {
 public:
  // Now on the offer clock: the device's local time, truncated toward zero.
  static int64_t Now();
  // Stores now + `seconds` under `key` only while its stored value is 0; the
  // end time stored afterwards.
  static int64_t StampOnce(const std::string& key, int64_t seconds);
  // 90061 → "25:1:1"; 59 → "0:0:59"; 0 and less → "0:0:0".
  static std::string Countdown(int64_t seconds);
  // 100 / (100 − valueSale) in whole numbers; 1 (logged) for a discount outside 0..99.
  static int64_t ChainFactor(int valueSale);
};
