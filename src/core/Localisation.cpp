/*
 * Chooses the game's language, loads its table and pushes the texts to the labels. At start the
 * language comes from the settings or, failing that, from the device; a button press steps to the
 * next one. Both paths load the table before Init runs, because the labels are re-texted from
 * whatever table is current.
 */
#include "core/Localisation.h"

#include "core/TransliteText.h"
#include "core/stores/SettingsStore.h"
#include "platform/device.h"
#include "platform/engine.h"

#include <algorithm>
#include <utility>

DUSTLINE_COMPONENT(Localisation)
DUSTLINE_ON_ENGINE_RESET([] { Localisation::tableDirectory.clear(); });

namespace {
// The stored codes accepted as they are; anything else reads as English.
constexpr std::array<const char*, 10> kStoredCodes = {"ru", "de", "fr", "it", "es", "ja", "tr", "ko", "pl", "pt"};

constexpr std::pair<const char*, const char*> kSystemLanguages[] = {
    {"French", "fr"},  {"German", "de"},    {"Italian", "it"},   {"Japanese", "ja"},
    {"Korean", "ko"},  {"Polish", "pl"},    {"Portuguese", "pt"}, {"Spanish", "es"},
    {"Turkish", "tr"}, {"Russian", "ru"},   {"Ukrainian", "ru"}, {"Belarusian", "ru"},
};
}  // namespace

// "en" is not in the list and so gives false, yet ChooseLanguage then falls back to "en", which is
// the same result.
bool Localisation::IsKnownLanguage(const std::string& code) {
  return std::any_of(kStoredCodes.begin(), kStoredCodes.end(), [&](const char* c) { return code == c; });
}

std::string Localisation::LanguageForSystem(const std::string& systemLanguage) {
  for (const auto& [name, code] : kSystemLanguages)
    if (systemLanguage == name) return code;
  return "en";
}

void Localisation::Awake() {
  if (instance && instance.Get() != this) {
    // Only the component goes: the object may carry other services.
    Object::Destroy(this);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
  ChooseLanguage();
  langManager = std::make_unique<LocalisationTable>(tableDirectory);
  langManager->SetLanguage(lang);
  Init();
}

void Localisation::OnDestroy() {
  // Only the registered instance clears the reference, so a duplicate removed by Awake leaves the
  // service in place.
  if (instance.Get() == this) instance.Reset();
}

void Localisation::ChooseLanguage() {
  if (SettingsStore::HasKey("lang")) {
    const std::string stored = SettingsStore::GetString("lang", "");
    // A value outside the list shows English but stays stored as it was.
    lang = IsKnownLanguage(stored) ? stored : "en";
    Log::Debug("Localisation: stored language {}", stored);
    return;
  }
  lang = LanguageForSystem(Device::SystemLanguage());
  Log::Debug("Localisation: system language {} gives {}", Device::SystemLanguage(), lang);
  // Storing the first choice means a later change of the system language no longer affects the
  // game.
  SaveLang();
}

std::string Localisation::GetText(const std::string& key) const {
  // The table gives "" both for a missing key and for an empty text, so HasKey decides when the
  // key itself is shown.
  if (langManager && langManager->HasKey(key)) return langManager->GetText(key);
  return key;
}

void Localisation::ChoseLang() {
  const auto it = std::find_if(languages.begin(), languages.end(), [&](const char* c) { return lang == c; });
  // A language outside the list counts as index 0, so the step goes to "de". Normally "en" at 3
  // leads to "es" at 4, and "pt" at 10 wraps to 0.
  const size_t current = it == languages.end() ? 0 : static_cast<size_t>(it - languages.begin());
  const size_t next = (current + 1) % languages.size();
  Log::Debug("Localisation: language {}", next);
  lang = languages[next];
  // Covers a call made before Awake has created the table.
  if (!langManager) langManager = std::make_unique<LocalisationTable>(tableDirectory);
  langManager->SetLanguage(lang);
  Log::Debug("Localisation: {}", lang);
  SaveLang();
  Init();
}

void Localisation::SaveLang() {
  SettingsStore::SetString("lang", lang);
  SettingsStore::Save();
}

std::string Localisation::GetCurrentLangIcon() const {
  Log::Debug("Localisation: icon of {}", lang);
  return "";
}

void Localisation::Init() {
  for (TransliteText* label : Object::FindObjectsOfType<TransliteText>()) {
    if (!label->IsActiveAndEnabled() || label->key.empty()) continue;
    label->GetText();
  }
}
