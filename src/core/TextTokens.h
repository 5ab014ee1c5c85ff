#pragma once
// Splitting, joining and reading the tokens of the game's stored texts
// ("/"-, "&"-, blank- and ","-separated records). Readers never throw: a token
// that is not a number or a boolean gives nullopt and the caller takes its
// fallback, because these texts also come from the backend and from other
// players.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TextTokens {

// Every part between separators, empty ones included ("a//b" has three parts,
// "" has one empty part), as the stored formats count them.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// Decimal integers with an optional sign; surrounding blanks are allowed.
// Out of range, empty or trailing garbage: nullopt.
std::optional<int32_t> ParseInt(std::string_view token);
std::optional<int64_t> ParseLong(std::string_view token);
// "True"/"False" in any letter case; anything else: nullopt.
std::optional<bool> ParseBool(std::string_view token);

int32_t IntOr(std::string_view token, int32_t fallback);
int64_t LongOr(std::string_view token, int64_t fallback);
bool BoolOr(std::string_view token, bool fallback);

// How booleans are written into stored texts.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

// Removes every occurrence of each character of `chars`.
std::string RemoveChars(std::string_view text, std::string_view chars);

}  // namespace TextTokens
