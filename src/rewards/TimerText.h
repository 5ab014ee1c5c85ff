#pragma once
// How the reward timers write a remaining time: each field with two digits, a
// leading "0" from 1 to 9, "00" when it is 0 or less, joined by ":".

#include <cstdint>
#include <initializer_list>
#include <string>

namespace TimerText {

std::string Field(int64_t value);
std::string Join(std::initializer_list<int64_t> fields);
// Days, hours, minutes and seconds of a span of seconds ("00:23:59:59").
std::string DaysHoursMinutesSeconds(int64_t seconds);

}  // namespace TimerText
