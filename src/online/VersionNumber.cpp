/*
 * Parse turns a dotted text into whole numbers, and Compare walks two such lists from the left
 * until a part differs.
 */
#include "online/VersionNumber.h"

#include "platform/engine/Parse.h"

#include <algorithm>

namespace VersionNumber {

std::optional<std::vector<long>> Parse(std::string_view text) {
  // Blanks around the whole text are tolerated, as title data are typed by hand.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::vector<long> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty part refuses the whole text, so "1..2" and "1." both fail. Nine digits at most keep
    // a part within 999999999, which fits a 32-bit long.
    if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    parts.push_back(static_cast<long>(Parse::Int(part, 0)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::optional<int> Compare(std::string_view a, std::string_view b) {
  const auto pa = Parse(a);
  const auto pb = Parse(b);
  if (!pa || !pb) return std::nullopt;
  const size_t n = std::max(pa->size(), pb->size());
  for (size_t i = 0; i < n; ++i) {
    // A missing part counts as 0: "1.5" against "1.5.1" ends with 0 against 1 and gives -1.
    const long x = i < pa->size() ? (*pa)[i] : 0;
    const long y = i < pb->size() ? (*pb)[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace VersionNumber
