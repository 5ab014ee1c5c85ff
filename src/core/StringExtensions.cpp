/*
 * Asks the current Localisation's language manager for a key's text, giving "" while either is
 * absent.
 */
#include "core/StringExtensions.h"

#include "core/Localisation.h"

namespace StringExtensions {

std::string Localize(const std::string& key) {
  if (!Localisation::instance || !Localisation::instance->langManager) return "";
  return Localisation::instance->langManager->GetText(key);
}

}  // namespace StringExtensions
