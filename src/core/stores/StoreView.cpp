/*
 * Translates between the game's types and the tagged texts that DeviceStorage holds. A getter
 * fetches the entry, checks its type tag and then parses the text; a failure at any step gives the
 * caller's default, logged unless the key is simply missing. Setters write the tag together with a
 * text in the form the parsers here expect, so the two sides must change together. The object
 * itself keeps only the view's name.
 */
#include "core/stores/StoreView.h"

#include "platform/log.h"
#include "platform/storage.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The whole text must be consumed, so "12 " and "+12" are refused; the setters use std::to_string,
// which produces neither.
std::optional<int64_t> ParseInteger(const std::string& text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// from_chars ignores the locale, so a device that writes decimal commas still reads "0.5"
// correctly. It also takes "inf", the form to_chars writes for infinity.
std::optional<float> ParseFloat(const std::string& text) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Accepts exactly the two spellings SetBool writes; "true", which TextTokens would take, is
// refused.
std::optional<bool> ParseBool(const std::string& text) {
  if (text == "True") return true;
  if (text == "False") return false;
  return std::nullopt;
}

// Reads four bytes such as "255,128,0,255". One channel outside 0 to 255, a missing comma or
// anything after the fourth number rejects the whole text, so a half-read colour is never
// returned.
std::optional<Color> ParseColour(const std::string& text) {
  int channels[4] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 4; ++i) {
    auto [next, ec] = std::from_chars(p, end, channels[i]);
    if (ec != std::errc() || channels[i] < 0 || channels[i] > 255) return std::nullopt;
    p = next;
    if (i < 3) {
      // The end test comes first, so *p is not read past the text when channels are missing.
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return Color{channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
}

// Clamps before scaling, so lround only meets channels between 0 and 1: 0.5 becomes 127.5 and
// rounds to 128. NaN fails every comparison, which is why the first test is written negated.
int ToByte(float channel) {
  if (!(channel > 0)) return 0;  // also NaN
  if (channel >= 1) return 255;
  return static_cast<int>(std::lround(channel * 255.0f));
}

const char* TypeName(StoredType type) {
  switch (type) {
    case StoredType::Int: return "int";
    case StoredType::Long: return "long";
    case StoredType::Bool: return "bool";
    case StoredType::Float: return "float";
    case StoredType::String: return "string";
    case StoredType::Colour: return "colour";
  }
  return "unknown";
}

// A number held by an Int, Long or Bool entry, for the widening reads.
std::optional<int64_t> IntegerOf(const StoredValue& v) {
  if (v.type == StoredType::Int || v.type == StoredType::Long) return ParseInteger(v.text);
  if (v.type == StoredType::Bool) {
    auto b = ParseBool(v.text);
    if (b) return *b ? 1 : 0;
  }
  return std::nullopt;
}

}  // namespace

// Asked anew on each call, so no reference is kept that a change of the active storage could leave
// stale.
DeviceStorage& StoreView::Storage() const { return DeviceStorage::Active(); }

int StoreView::GetInt(const std::string& key, int def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  if (v->type == StoredType::Int || v->type == StoredType::Long || v->type == StoredType::Bool) {
    auto n = IntegerOf(*v);
    if (!n) {
      Log::Warning("{} store: \"{}\" holds an unreadable {} \"{}\"", view, key, TypeName(v->type), v->text);
      return def;
    }
    // A Long outside int's range is not cut down: 3000000000 falls through to the debug line and
    // gives the default.
    if (*n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max()) return static_cast<int>(*n);
  }
  Log::Debug("{} store: \"{}\" is a {}, read as int gives the default", view, key, TypeName(v->type));
  return def;
}

int64_t StoreView::GetLong(const std::string& key, int64_t def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  if (v->type == StoredType::Int || v->type == StoredType::Long || v->type == StoredType::Bool) {
    // Needs no range test, unlike GetInt, because both integer types fit into 64 bits.
    if (auto n = IntegerOf(*v)) return *n;
    Log::Warning("{} store: \"{}\" holds an unreadable {} \"{}\"", view, key, TypeName(v->type), v->text);
    return def;
  }
  Log::Debug("{} store: \"{}\" is a {}, read as long gives the default", view, key, TypeName(v->type));
  return def;
}

bool StoreView::GetBool(const std::string& key, bool def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  if (v->type == StoredType::Int || v->type == StoredType::Long || v->type == StoredType::Bool) {
    // Any number but 0 is true, so -1 and 2 count as well; a stored bool arrives here as 1 or 0.
    if (auto n = IntegerOf(*v)) return *n != 0;
    Log::Warning("{} store: \"{}\" holds an unreadable {} \"{}\"", view, key, TypeName(v->type), v->text);
    return def;
  }
  Log::Debug("{} store: \"{}\" is a {}, read as bool gives the default", view, key, TypeName(v->type));
  return def;
}

// A text that fails to parse drops out of the branches to the warning at the end, while a wrong
// type returns earlier with a debug line. A Bool entry counts as a wrong type here, unlike in the
// integer getters.
float StoreView::GetFloat(const std::string& key, float def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  if (v->type == StoredType::Float) {
    if (auto f = ParseFloat(v->text)) return *f;
  } else if (v->type == StoredType::Int || v->type == StoredType::Long) {
    // Large whole numbers lose precision as float: 16777217 reads as 16777216.
    if (auto n = ParseInteger(v->text)) return static_cast<float>(*n);
  } else {
    Log::Debug("{} store: \"{}\" is a {}, read as float gives the default", view, key, TypeName(v->type));
    return def;
  }
  Log::Warning("{} store: \"{}\" holds an unreadable {} \"{}\"", view, key, TypeName(v->type), v->text);
  return def;
}

std::string StoreView::GetString(const std::string& key, const std::string& def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  // Any text is a valid string, so there is no parse step and no warning for damaged content.
  if (v->type == StoredType::String) return v->text;
  Log::Debug("{} store: \"{}\" is a {}, read as string gives the default", view, key, TypeName(v->type));
  return def;
}

Color StoreView::GetColor(const std::string& key, Color def) const {
  auto v = Storage().Get(view, key);
  if (!v) return def;
  if (v->type != StoredType::Colour) {
    Log::Debug("{} store: \"{}\" is a {}, read as colour gives the default", view, key, TypeName(v->type));
    return def;
  }
  if (auto c = ParseColour(v->text)) return *c;
  Log::Warning("{} store: \"{}\" holds an unreadable colour \"{}\"", view, key, v->text);
  return def;
}

void StoreView::SetInt(const std::string& key, int value) const {
  Storage().Set(view, key, {StoredType::Int, std::to_string(value)});
}

void StoreView::SetLong(const std::string& key, int64_t value) const {
  Storage().Set(view, key, {StoredType::Long, std::to_string(value)});
}

void StoreView::SetBool(const std::string& key, bool value) const {
  Storage().Set(view, key, {StoredType::Bool, value ? "True" : "False"});
}

void StoreView::SetFloat(const std::string& key, float value) const {
  // Shortest text that reads back to the same float.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // The shortest form of a float fits easily into 64 characters, so "0" is only a guard for a
  // failed conversion.
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
  Storage().Set(view, key, {StoredType::Float, std::move(text)});
}

void StoreView::SetString(const std::string& key, const std::string& value) const {
  Storage().Set(view, key, {StoredType::String, value});
}

// Stores bytes, so a channel above 1 is kept as 255, and 0.5 is written as 128 and reads back as
// about 0.502.
void StoreView::SetColor(const std::string& key, Color value) const {
  std::string text = fmt::format("{},{},{},{}", ToByte(value.r), ToByte(value.g), ToByte(value.b), ToByte(value.a));
  Storage().Set(view, key, {StoredType::Colour, std::move(text)});
}

bool StoreView::HasKey(const std::string& key) const { return Storage().Has(view, key); }

void StoreView::DeleteKey(const std::string& key) const { Storage().Delete(view, key); }

void StoreView::Save() const {
  // A read-only storage has said so itself, once.
  if (!Storage().Save() && !Storage().IsReadOnly()) Log::Error("{} store: save failed; the changes stay in memory", view);
}

void StoreView::DeleteAll() const { Storage().DeleteAll(); }
