/*
 * Splits and joins the progress text at "/" and rebuilds the older one-line form in the current
 * field order. IsLegacy must be asked about the raw text before Parse, which would split an old
 * line just as readily but leave its parts under the wrong fields.
 */
#include "core/SingleProgressString.h"

#include "core/TextTokens.h"

SingleProgressString SingleProgressString::Parse(std::string_view text) {
  SingleProgressString s;
  s.fields = TextTokens::Split(text, '/');
  return s;
}

// An empty text counts as legacy too; FromLegacy then refuses it for having too few parts.
bool SingleProgressString::IsLegacy(std::string_view text) { return text.find(' ') == std::string_view::npos; }

std::optional<SingleProgressString> SingleProgressString::FromLegacy(std::string_view text, int localMoney,
                                                                     const std::string& currentCar) {
  const std::vector<std::string> parts = TextTokens::Split(text, '/');
  if (parts.size() < legacyMinimumParts) return std::nullopt;
  // Five parts: the line from before money was saved. Parts past the sixth were
  // never written by any version and are ignored.
  const bool withoutMoney = parts.size() == legacyMinimumParts;
  // "120/1/0/0/1" has its flags at 1 to 4 and takes the local money; "120/900/1/0/0/1" has them at
  // 2 to 5. Any other count is at least six, so the four flags are there to copy.
  const size_t firstFlag = withoutMoney ? 1 : 2;
  std::vector<std::string> flags(parts.begin() + static_cast<std::ptrdiff_t>(firstFlag),
                                 parts.begin() + static_cast<std::ptrdiff_t>(firstFlag + oldLevelCount));
  SingleProgressString s;
  s.fields.resize(Cars);  // fields 7 onward count as missing
  s.fields[Exp] = parts[0];
  s.fields[Money] = withoutMoney ? std::to_string(localMoney) : parts[1];
  s.fields[OpenLevels] = TextTokens::Join(flags, " ");
  s.fields[FuelSingle] = "10";
  s.fields[CurrentBox] = "0";
  s.fields[IsCarBox] = "False";
  s.fields[CurrentCar] = currentCar;
  return s;
}

const std::string& SingleProgressString::Text(Field f) const {
  static const std::string empty;
  return Has(f) ? fields[static_cast<size_t>(f)] : empty;
}

void SingleProgressString::Set(Field f, std::string value) {
  const auto i = static_cast<size_t>(f);
  if (i >= fields.size()) fields.resize(i + 1);
  fields[i] = std::move(value);
}

std::string SingleProgressString::ToString() const { return TextTokens::Join(fields, "/"); }
