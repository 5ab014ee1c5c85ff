#pragma once
// The table of player-visible texts of one language, read from the game's
// content (data/localisation/<code>.json). The localisation service switches
// it between languages and asks it for the text of a key; a missing or broken
// file leaves the table empty, so every label falls back to its key.
//
// File form: {"version": 1, "language": "en", "texts": {"crash": "Crashed!", ...}}
// A language is <code>.json plus every <code>/*.json beside it (same form), read in
// name order; a key may stand in only one of them.

#include <map>
#include <string>

class LocalisationTable {
 public:
  // `directory` holds one file per language; "" takes the game's content folder.
  explicit LocalisationTable(std::string directory = "");

  // Reads the texts of `code` ("en", "ru", ...). False (logged) when the file is
  // missing or malformed; the table is then empty but still reports `code`.
  bool SetLanguage(const std::string& code);
  const std::string& CurrentLanguage() const { return language; }

  bool HasKey(const std::string& key) const;
  // "" when the key is missing.
  std::string GetText(const std::string& key) const;
  size_t Count() const { return texts.size(); }
  const std::map<std::string, std::string>& Texts() const { return texts; }

  // Parses one table file's text into `out`; false with `error` set when it is
  // not a table (wrong shape, a text that is not a string, wrong version).
  static bool Parse(const std::string& json, std::map<std::string, std::string>& out, std::string& error);
  static std::string DefaultDirectory();
  // Reads every file of language `code` under `directory` into `out`; false with `error`
  // set when one is missing, malformed or repeats a key of another.
  static bool ReadLanguage(const std::string& directory, const std::string& code,
                           std::map<std::string, std::string>& out, std::string& error);

 private:
  std::string directory;
  std::string language;
  std::map<std::string, std::string> texts;
};
