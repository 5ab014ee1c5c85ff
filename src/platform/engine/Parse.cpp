/*
 * Turns text into numbers and booleans, giving nullopt instead of throwing. Each number passes
 * through Trim and StripPlus and then std::from_chars, which ignores the locale and so reads '.'
 * as the decimal mark on every machine. A result counts only when the whole remaining text was
 * used up.
 */
#include "platform/engine/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no '+'; a sign after the '+' is not a number.
std::string_view StripPlus(std::string_view s) {
  // "+5" becomes "5"; "+-5" and a lone "+" keep their plus, so from_chars rejects them.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  std::string_view s = StripPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
  // The end test refuses trailing text: "12abc" stops at 'a' and "3.0" at the dot. The error code
  // catches overflow, so "3000000000" fails as int32_t but parses as int64_t.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
  std::string_view s = StripPlus(Trim(text));
  if (s.empty()) return std::nullopt;
  T value{};
  // The general format takes plain and exponent forms, so "1e3" gives 1000.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // Out of range (ec) as well as "nan" and "inf", which from_chars accepts.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}
}  // namespace

namespace Parse {

std::optional<int32_t> TryInt(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> TryLong(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> TryFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> TryDouble(std::string_view text) { return ParseReal<double>(text); }

std::optional<bool> TryBool(std::string_view text) {
  std::string_view s = Trim(text);
  // Only `a` is folded to lower case, so `b` must already be lower case. The length test keeps
  // b[i] in range.
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (same(s, "true")) return true;
  if (same(s, "false")) return false;
  return std::nullopt;
}

}  // namespace Parse
