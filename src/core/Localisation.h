#pragma once
// The game's language service: picks the language at first start from the
// phone's system language and keeps the choice in the settings store ("lang"),
// answers the text of any key in that language (the key itself when the table
// lacks it), steps to the next language when the player presses the language
// button, and re-texts the labels on screen. One persistent instance.

#include "core/LocalisationTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>
#include <memory>
#include <string>

class Localisation : public Component {
 public:
  static inline Ref<Localisation> instance;

  // The languages in the order the language button steps through them.
  static constexpr std::array<const char*, 11> languages = {"ru", "de", "fr", "en", "es", "ja",
                                                            "tr", "ko", "pl", "it", "pt"};

  std::unique_ptr<LocalisationTable> langManager;
  std::string lang = "en";

  // --- lifecycle ---
  // The first one registers and survives scene loads; a later copy removes its
  // own component. The first one chooses the language and re-texts the labels.
  void Awake() override;
  void OnDestroy() override;

  // --- texts ---
  // The table's text for `key`, or `key` itself when there is none.
  std::string GetText(const std::string& key) const;

  // --- language ---
  // The next language of `languages` (after "pt" comes "ru"), stored and shown at once.
  void ChoseLang();
  // Stores `lang` under "lang" and saves the settings.
  void SaveLang();
  // There are no language pictures: logs the language and gives no sprite ("").
  std::string GetCurrentLangIcon() const;
  // Re-texts every active localised label of the loaded scenes.
  void Init();

  // The language code for a system language name ("Ukrainian" -> "ru", "Swedish" -> "en").
  static std::string LanguageForSystem(const std::string& systemLanguage);
  // Whether a stored "lang" is one the game can show (else "en" is used).
  static bool IsKnownLanguage(const std::string& code);
  // Where the tables are read from; tests point it at their own copies ("" = the game's content).
  static inline std::string tableDirectory;

 private:
  void ChooseLanguage();
};
