#include "core/LocalisationTable.h"

#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const auto version = doc.find("version");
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
      out.clear();
      return false;
    }
    out[key] = value.get<std::string>();
  }
  return true;
}

bool LocalisationTable::SetLanguage(const std::string& code) {
  language = code;
  texts.clear();
  if (!IsLanguageCode(code)) {
    Log::Error("LocalisationTable: \"{}\" is not a language code", code);
    return false;
  }
  const std::filesystem::path path = std::filesystem::path(directory) / (code + ".json");
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("LocalisationTable: no table for \"{}\" at {}", code, path.string());
    return false;
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  std::string error;
  if (!Parse(buffer.str(), texts, error)) {
    Log::Error("LocalisationTable: {}: {}", path.string(), error);
    return false;
  }
  return true;
}

bool LocalisationTable::HasKey(const std::string& key) const { return texts.count(key) != 0; }

std::string LocalisationTable::GetText(const std::string& key) const {
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}
