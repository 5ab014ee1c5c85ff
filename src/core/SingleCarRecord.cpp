/*
 * Converts one car record between comma-joined text and numbered fields, and reads and writes the
 * smaller formats inside it: wheel unlock lists and paint. Parse keeps as many fields as the text
 * has, while Set grows the record to reach a field. Nothing is escaped, so a field value must not
 * contain a comma.
 */
#include "core/SingleCarRecord.h"

#include "core/TextTokens.h"

#include <algorithm>
#include <cmath>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Channel(float v) {
  if (!(v == v)) return 0;  // NaN from a damaged value paints black rather than failing
  // 0.5 gives 127.5, which lround takes to 128; 2.0 is clamped first and gives 255.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SingleCarRecord SingleCarRecord::Parse(std::string_view text) {
  SingleCarRecord r;
  r.fields = TextTokens::Split(text, ',');
  return r;
}

const std::string& SingleCarRecord::Text(Field f) const {
  // One shared empty string lets an absent field be returned by reference.
  static const std::string empty;
  return Has(f) ? fields[static_cast<size_t>(f)] : empty;
}

void SingleCarRecord::Set(Field f, std::string value) {
  const auto i = static_cast<size_t>(f);
  // Fields in the gap become empty but present: setting FreeSize on a six-field record makes
  // fourteen fields, and Has() is then true for 6 to 12 as well.
  if (i >= fields.size()) fields.resize(i + 1);
  fields[i] = std::move(value);
}

std::string SingleCarRecord::ToString() const { return TextTokens::Join(fields, ","); }

// Two open wheels give "0&True.1&True".
std::string SingleCarRecord::WriteUnlockList(const std::vector<bool>& open) {
  std::string out;
  for (size_t i = 0; i < open.size(); ++i) {
    if (i > 0) out += '.';
    out += std::to_string(i);
    out += '&';
    out += TextTokens::BoolText(open[i]);
  }
  return out;
}

std::vector<SingleCarRecord::WheelUnlock> SingleCarRecord::ParseUnlockList(std::string_view text) {
  std::vector<WheelUnlock> out;
  if (text.empty()) return out;
  for (const std::string& entry : TextTokens::Split(text, '.')) {
    const std::vector<std::string> parts = TextTokens::Split(entry, '&');
    if (parts.size() != 2) continue;
    const auto index = TextTokens::ParseInt(parts[0]);
    const auto open = TextTokens::ParseBool(parts[1]);
    // A damaged entry costs only itself. The index is passed on without a range check, so the
    // caller must compare it with its wheel count.
    if (!index || !open) continue;
    out.push_back({*index, *open});
  }
  return out;
}

// Alpha is not written, and neither is the "#" that ParseHtmlColor requires. A channel of 200 is
// 12 * 16 + 8 and becomes "C8".
std::string SingleCarRecord::ColorToHex(Color c) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (float v : {c.r, c.g, c.b}) {
    const int n = Channel(v);
    out += digits[n >> 4];
    out += digits[n & 15];
  }
  return out;
}

std::optional<Color> SingleCarRecord::ParseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  std::vector<int> channels;
  if (text.size() == 3 || text.size() == 4) {
    for (char c : text) {
      const int d = HexDigit(c);
      if (d < 0) return std::nullopt;
      // Multiplying by 17 doubles the digit: F gives 255 and 8 gives 136, the same as "88".
      channels.push_back(d * 17);
    }
  } else if (text.size() == 6 || text.size() == 8) {
    // The length is 6 or 8 here, so i + 1 stays inside the text.
    for (size_t i = 0; i < text.size(); i += 2) {
      const int hi = HexDigit(text[i]);
      const int lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels.push_back(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  const float a = channels.size() == 4 ? static_cast<float>(channels[3]) / 255.0f : 1.0f;
  return Color(static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
               static_cast<float>(channels[2]) / 255.0f, a);
}
