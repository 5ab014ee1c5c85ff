/*
 * Turns seconds into timer text by splitting them into day, hour, minute and second fields and
 * joining those as two-digit numbers: 90061 gives "01:01:01:01".
 */
#include "rewards/TimerText.h"

namespace TimerText {

std::string Field(int64_t value) {
  if (value <= 0) return "00";
  if (value < 10) return "0" + std::to_string(value);
  return std::to_string(value);
}

std::string Join(std::initializer_list<int64_t> fields) {
  std::string text;
  for (int64_t f : fields) {
    if (!text.empty()) text += ':';
    text += Field(f);
  }
  return text;
}

std::string DaysHoursMinutesSeconds(int64_t seconds) {
  return Join({seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60});
}

}  // namespace TimerText
