/*
 * Converts single fields of progress texts and cuts such texts into pieces. ParseTime and
 * WholeSeconds both use LocationInfo::kNoTime as upper limit and as fallback, so a time that could
 * not be read is also written as that mark.
 */
#include "career/ProgressText.h"

#include "career/LocationInfo.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, and a plain char above 127 may be negative,
    // hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::optional<bool> ProgressText::ParseBool(std::string_view text) {
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  return std::nullopt;
}

float ProgressText::ParseTime(std::string_view text) {
  constexpr float kNoTime = LocationInfo::kNoTime;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no leading plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be used up: "12abc" stops after 12 and is refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return kNoTime;
  if (!std::isfinite(value) || value < 0 || value > kNoTime) return kNoTime;
  return static_cast<float>(value);
}

long long ProgressText::WholeSeconds(float seconds) {
  // Checked before the cast, since converting NaN or an oversized value to an integer is
  // undefined.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > LocationInfo::kNoTime) {
    return static_cast<long long>(LocationInfo::kNoTime);
  }
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<long long>(std::nearbyint(static_cast<double>(seconds)));
}

// An empty text gives one empty piece, and "a//b" gives three, so the result holds at least one
// element.
std::vector<std::string> ProgressText::Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(sep, start);
    if (pos == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  return parts;
}
