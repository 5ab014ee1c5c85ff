#pragma once
// App version numbers such as "1.9" or "1.10": compared part by part as whole
// numbers (so "1.10" is newer than "1.9"), never as one decimal fraction.
// Texts come from the backend's title data: anything that is not dot-separated
// digits reads as no version.

#include <optional>
#include <string_view>
#include <vector>

namespace VersionNumber {

std::optional<std::vector<long>> Parse(std::string_view text);
// Below 0 when a is older, 0 when equal ("1.5" equals "1.5.0"), above 0 when
// newer; none when either text is not a version.
std::optional<int> Compare(std::string_view a, std::string_view b);

}  // namespace VersionNumber
