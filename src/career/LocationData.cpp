#include "career/LocationData.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace {
std::string TwoDigits(int v) { return v < 10 ? fmt::format("0{}", v) : fmt::format("{}", v); }
}  // namespace

std::string LocationData::timeInString() const {
  // A broken par time shows as 00:00 rather than a garbage clock.
  double t = std::isfinite(time) && time > 0 ? static_cast<double>(time) : 0.0;
  long long whole = static_cast<long long>(std::min(t, 1e12));
  int minutes = static_cast<int>((whole / 60) % 60);
  int seconds = static_cast<int>(whole % 60);
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string LocationData::GetAreaName() const { return AreaNameOf(Id); }

std::string LocationData::AreaNameOf(const std::string& locationId) {
  // The area number is the single digit right after "Location_".
  constexpr size_t kAreaDigit = 9;
  if (locationId.size() <= kAreaDigit) {
    Log::Error("LocationData: id '{}' is too short to name its area", locationId);
    return "";
  }
  return std::string("Area_") + locationId[kAreaDigit];
}
