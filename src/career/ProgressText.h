#pragma once
// The small pieces the career's progress texts are made of: flags written
// "True"/"False" and read in any letter case, and best times in whole seconds.
// These texts also arrive from the backend, so every reader is total: a bad
// field takes a stated fallback and never throws.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProgressText {
 public:
  // "true"/"false" in any letter case; anything else is no boolean.
  static std::optional<bool> ParseBool(std::string_view text);
  // A flag field: its truth value, false when it is no boolean.
  static bool Truth(std::string_view text) { return ParseBool(text).value_or(false); }
  static const char* WriteBool(bool value) { return value ? "True" : "False"; }

  // A best time field in seconds. Unreadable, negative, not finite or beyond the
  // "no time yet" mark all read as that mark, so a broken text can never grant a
  // time star or overflow when written back as a whole number.
  static float ParseTime(std::string_view text);
  // The time as written: nearest whole second, halves to the even one.
  static long long WholeSeconds(float seconds);

  // Splits at every `sep`, keeping empty pieces (as the writers never make them,
  // an empty piece is just another unreadable field).
  static std::vector<std::string> Split(std::string_view text, char sep);
};
