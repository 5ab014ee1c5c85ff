/*
 * Splits the profile text at "/" into a list of fields, reads and writes them by index, and joins
 * them again. Numbers and booleans stay text until asked for.
 */
#include "core/MultiplayerProfileString.h"

#include "core/TextTokens.h"
#include "platform/log.h"

MultiplayerProfileString MultiplayerProfileString::Parse(std::string_view text) {
  MultiplayerProfileString p;
  p.fields = TextTokens::Split(text, '/');
  return p;
}

const std::string& MultiplayerProfileString::Text(Field f) const {
  // Static, so the reference returned for an absent field stays valid after the call.
  static const std::string empty;
  return Has(f) ? fields[static_cast<size_t>(f)] : empty;
}

std::optional<int32_t> MultiplayerProfileString::Int(Field f) const {
  if (!Has(f)) return std::nullopt;
  return TextTokens::ParseInt(Text(f));
}

std::optional<int64_t> MultiplayerProfileString::Long(Field f) const {
  if (!Has(f)) return std::nullopt;
  return TextTokens::ParseLong(Text(f));
}

std::optional<bool> MultiplayerProfileString::Bool(Field f) const {
  if (!Has(f)) return std::nullopt;
  return TextTokens::ParseBool(Text(f));
}

void MultiplayerProfileString::SetText(Field f, std::string value) {
  if (value.find('/') != std::string::npos) {
    Log::Error("MultiplayerProfileString: field {} held \"/\", removed: {}", static_cast<int>(f), value);
    value = TextTokens::RemoveChars(value, "/");
  }
  // Fields skipped by the growth are left empty and keep later positions right: setting Gold to 5
  // in an empty profile gives "///5".
  if (!Has(f)) fields.resize(static_cast<size_t>(f) + 1);
  fields[static_cast<size_t>(f)] = std::move(value);
}

std::string MultiplayerProfileString::ToString() const { return TextTokens::Join(fields, "/"); }
