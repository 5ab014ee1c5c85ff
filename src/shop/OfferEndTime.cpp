/*
 * Keeps offer end times in ProgressStore and turns the seconds left into countdown text.
 */
#include "shop/OfferEndTime.h"

#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "rewards/GameClock.h"

#include <cmath>

int64_t OfferEndTime::Now() { return static_cast<int64_t>(std::trunc(DeviceLocalUnixTime())); }

int64_t OfferEndTime::StampOnce(const std::string& key, int64_t seconds) {
  if (ProgressStore::GetLong(key, 0) == 0) {
    ProgressStore::SetLong(key, Now() + seconds);
    ProgressStore::Save();
  }
  return ProgressStore::GetLong(key, 0);
}

std::string OfferEndTime::Countdown(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" +
         std::to_string(seconds % 60);
}

int64_t OfferEndTime::ChainFactor(int valueSale) {
  // A discount of 100 would divide by zero below.
  if (valueSale < 0 || valueSale > 99) {
    Log::Error("Offers: a discount of {} % has no old price; factor 1", valueSale);
    return 1;
  }
  // Whole-number division drops the rest: 50 gives 2 and 75 gives 4, but 30 gives 1.
  return 100 / (100 - valueSale);
}
