#pragma once
// Numbers from text that may come from anywhere (save texts, backend answers,
// remote settings, content). Nothing here throws: text that is not a whole
// number of the type, is out of its range, or is NaN or infinite gives the
// fallback. Leading and trailing blanks and a leading '+' are accepted; the
// decimal mark is '.'.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Parse {

std::optional<int32_t> TryInt(std::string_view text);
std::optional<int64_t> TryLong(std::string_view text);
std::optional<float> TryFloat(std::string_view text);
std::optional<double> TryDouble(std::string_view text);
// "True" / "False" in any letter case.
std::optional<bool> TryBool(std::string_view text);

inline int32_t Int(std::string_view text, int32_t fallback = 0) { return TryInt(text).value_or(fallback); }
inline int64_t Long(std::string_view text, int64_t fallback = 0) { return TryLong(text).value_or(fallback); }
inline float Float(std::string_view text, float fallback = 0) { return TryFloat(text).value_or(fallback); }
inline double Double(std::string_view text, double fallback = 0) { return TryDouble(text).value_or(fallback); }
inline bool Bool(std::string_view text, bool fallback = false) { return TryBool(text).value_or(fallback); }

}  // namespace Parse
