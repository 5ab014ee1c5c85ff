/*
 * Cuts stored texts into parts, joins parts again and turns single tokens into numbers or
 * booleans. The readers share one path: blanks are trimmed, the whole token must match, and
 * failure travels as nullopt until an Or variant puts the caller's fallback in its place. Nothing
 * is kept between calls.
 */
#include "core/TextTokens.h"

#include <charconv>

namespace TextTokens {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(separator, start);
    if (pos == std::string_view::npos) {
      // After a trailing separator start equals the text's size, where substr still gives an empty
      // part: "a/" yields "a" and "".
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

namespace {

std::string_view Trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) {
    t.remove_prefix(1);
  }
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) {
    t.remove_suffix(1);
  }
  return t;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view token) {
  token = Trim(token);
  // from_chars takes a leading minus but no plus, so "+7" must lose its sign first.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  T value{};
  auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Without the ptr test "12abc" would read as 12; a number too large for T arrives as an error in
  // ec.
  if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
  return value;
}

// Folds only A to Z, so the result does not depend on the device's locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view token) { return ParseInteger<int32_t>(token); }
std::optional<int64_t> ParseLong(std::string_view token) { return ParseInteger<int64_t>(token); }

std::optional<bool> ParseBool(std::string_view token) {
  token = Trim(token);
  if (EqualsNoCase(token, "true")) return true;
  if (EqualsNoCase(token, "false")) return false;
  return std::nullopt;
}

int32_t IntOr(std::string_view token, int32_t fallback) { return ParseInt(token).value_or(fallback); }
int64_t LongOr(std::string_view token, int64_t fallback) { return ParseLong(token).value_or(fallback); }
bool BoolOr(std::string_view token, bool fallback) { return ParseBool(token).value_or(fallback); }

std::string RemoveChars(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (chars.find(c) == std::string_view::npos) out += c;
  }
  return out;
}

}  // namespace TextTokens
