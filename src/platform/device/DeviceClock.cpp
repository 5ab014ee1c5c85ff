/*
 * Gives the current time from either a fixed value or the machine's clock plus a shift, and
 * converts it to local calendar fields. Now goes through UnixSeconds and ToLocal, so it follows
 * the same fixed time, shift and offset as the other readings. The lock is not recursive, so
 * methods release it before calling one another.
 */
#include "platform/device.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

// The clock may be read from service worker threads (timers in answers), so
// its few fields sit behind one lock.
struct ClockState {
  std::mutex mutex;
  bool fixed = false;
  double fixedTime = 0;    // Unix seconds while fixed
  double systemShift = 0;  // added to the machine's clock while not fixed
  std::optional<int> utcOffset;
};

ClockState& State() {
  static ClockState state;
  return state;
}

double SystemNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime FromTm(const std::tm& tm) {
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  // A leap second may be reported as 60; it is folded into 59 to keep the field's promised range.
  out.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  out.dayOfWeek = tm.tm_wday;
  out.dayOfYear = tm.tm_yday + 1;
  return out;
}

}  // namespace

double DeviceClock::UnixTime() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.fixed ? s.fixedTime : SystemNow() + s.systemShift;
}

// floor rounds towards the past before 1970 as well: -0.5 becomes -1, where a bare cast would give
// 0.
int64_t DeviceClock::UnixSeconds() { return static_cast<int64_t>(std::floor(UnixTime())); }

LocalDateTime DeviceClock::ToLocal(int64_t unixSeconds) {
  std::optional<int> offset;
  {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    offset = s.utcOffset;
  }
  std::tm tm{};
  if (offset) {
    // Shifting the time first lets the UTC conversion produce local fields. Unix time 0 with an
    // offset of 10800 reads 03:00 on Thursday, 1 January 1970.
    std::time_t t = static_cast<std::time_t>(unixSeconds + *offset);
    gmtime_r(&t, &tm);
  } else {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    localtime_r(&t, &tm);
  }
  return FromTm(tm);
}

LocalDateTime DeviceClock::Now() { return ToLocal(UnixSeconds()); }

void DeviceClock::SetFixed(int64_t unixSeconds) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.fixed = true;
  s.fixedTime = static_cast<double>(unixSeconds);
}

void DeviceClock::Advance(double seconds) {
  // An infinity or NaN would stick in the sum and spoil every later reading.
  if (!std::isfinite(seconds)) return;
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.fixed)
    s.fixedTime += seconds;
  else
    s.systemShift += seconds;
}

// Clears the shift as well as the fixed flag, so earlier Advance calls leave no trace.
void DeviceClock::UseSystem() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.fixed = false;
  s.systemShift = 0;
}

bool DeviceClock::IsFixed() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.fixed;
}

void DeviceClock::SetUtcOffset(std::optional<int> seconds) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.utcOffset = seconds;
}
