/*
 * Loads one language's texts from JSON files and answers lookups by key. SetLanguage has
 * ReadLanguage gather the main file and the part files, each checked by Parse, and merge them into
 * one map. A language loads whole or not at all: a failure in one file empties the map, and the
 * previous language's texts are gone too, since reading starts by clearing them.
 */
#include "core/LocalisationTable.h"

#include "platform/log.h"
#include "platform/local_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <vector>

#ifndef DUSTLINE_DATA_DIR
#define DUSTLINE_DATA_DIR "data"
#endif

namespace {
constexpr int kTableVersion = 1;

// A language code is two lower-case letters: it names a file, so nothing else may pass.
bool IsLanguageCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}
}  // namespace

LocalisationTable::LocalisationTable(std::string dir) : directory(dir.empty() ? DefaultDirectory() : std::move(dir)) {}

std::string LocalisationTable::DefaultDirectory() {
  return (std::filesystem::path(DUSTLINE_DATA_DIR) / "localisation").string();
}

bool LocalisationTable::Parse(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
  out.clear();
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto version = doc.find("version");
  // The type is tested before the value is taken, so a version written as "1" or 1.0 is refused
  // rather than converted.
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != kTableVersion) {
    error = "unknown table version";
    return false;
  }
  const auto entries = doc.find("texts");
  if (entries == doc.end() || !entries->is_object()) {
    error = "no \"texts\" object";
    return false;
  }
  for (const auto& [key, value] : entries->items()) {
    if (!value.is_string()) {
      error = "the text of \"" + key + "\" is not a string";
      // Drops the entries copied before the bad one, so a caller never gets half a table.
      out.clear();
      return false;
    }
    out[key] = value.get<std::string>();
  }
  return true;
}

bool LocalisationTable::SetLanguage(const std::string& code) {
  // Set before reading, so the code is reported even when the load fails.
  language = code;
  std::string error;
  if (!ReadLanguage(directory, code, texts, error)) {
    Log::Error("LocalisationTable: {}", error);
    return false;
  }
  return true;
}

bool LocalisationTable::ReadLanguage(const std::string& dir, const std::string& code,
                                     std::map<std::string, std::string>& out, std::string& error) {
  out.clear();
  if (!IsLanguageCode(code)) {
    error = "\"" + code + "\" is not a language code";
    return false;
  }
  // The main table first, then every part file of the language's folder in name order:
  // features keep their texts in files of their own, so they never edit one file together.
  std::vector<std::filesystem::path> files{std::filesystem::path(dir) / (code + ".json")};
  // With an error code these calls report a missing folder without throwing; the language then
  // consists of its main file alone.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(dir) / code;
  if (std::filesystem::is_directory(folder, ec)) {
    std::vector<std::filesystem::path> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_regular_file(ec) && entry.path().extension() == ".json") parts.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting makes the same file get the blame for a
    // repeated key on each run.
    std::sort(parts.begin(), parts.end());
    files.insert(files.end(), parts.begin(), parts.end());
  }
  for (const auto& path : files) {
    const LocalFile::Result file = LocalFile::Read(path.string(), LocalFile::kContentBytes);
    if (!file.Ok()) {
      error = file.error == LocalFile::Error::Missing ? "no table for \"" + code + "\" at " + path.string()
                                                      : "the table at " + path.string() + " is " + file.Why();
      out.clear();
      return false;
    }
    // Parse clears its output first, so each file needs a map of its own; parsing straight into
    // the result would lose the earlier files.
    std::map<std::string, std::string> part;
    if (!Parse(*file.bytes, part, error)) {
      error = path.string() + ": " + error;
      out.clear();
      return false;
    }
    for (auto& [key, text] : part) {
      // emplace refuses a key that is already there. If "crash" stands in en.json and again in a
      // file under en, the whole language fails instead of one text silently winning.
      if (!out.emplace(key, std::move(text)).second) {
        error = path.string() + ": \"" + key + "\" is already in an earlier file of \"" + code + "\"";
        out.clear();
        return false;
      }
    }
  }
  return true;
}

bool LocalisationTable::HasKey(const std::string& key) const { return texts.count(key) != 0; }

std::string LocalisationTable::GetText(const std::string& key) const {
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}
