/*
 * Copies chosen progress values into one settings text and back. SaveAllValuesKeys walks the key
 * list and writes one value per entry; LoadAllValuesKeys splits both texts and pairs them by
 * position, so the two must stay in step. Start writes sample values and runs the copy in both
 * directions, in that order, because the restore reads what the save has just written.
 */
#include "devtools/SetGetAllKey.h"

#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/log.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>
#include <vector>

DUSTLINE_COMPONENT(SetGetAllKey)
DUSTLINE_METHOD(SetGetAllKey, SaveAllValuesKeys)
DUSTLINE_METHOD(SetGetAllKey, LoadAllValuesKeys)

namespace {
// Keeps empty parts, so the result has one part more than there are separators.
// "%key1$int%key3$bool" cut at '%' gives an empty part, "key1$int" and "key3$bool".
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

template <class T>
std::optional<T> ParseC(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12" parses as an int, while "12x" and "1.5" stop early and
  // give nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The shortest "C"-format text that reads back as the same float.
std::string FloatText(float v) {
  // With no precision given, to_chars writes the fewest digits that still read back exactly, so
  // 1.12313f becomes "1.12313".
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}
}  // namespace

void SetGetAllKey::Start() {
  ProgressStore::SetInt("key1", 1);
  ProgressStore::SetFloat("key2", 1.12313f);
  ProgressStore::SetBool("key3", false);
  ProgressStore::SetString("key4", "test text");
  ProgressStore::Save();
  SaveAllValuesKeys();
  LoadAllValuesKeys();
}

void SetGetAllKey::SaveAllValuesKeys() {
  const std::string keys = SettingsStore::GetString("allKeys", "");
  std::string result;
  for (const std::string& entry : Split(keys, '%')) {
    const std::vector<std::string> p = Split(entry, '$');
    // Drops the empty part before the leading '%'. The values text begins with '%' too, so its
    // first part is also empty and the positions still match.
    if (p.size() != 2) continue;
    const std::string& name = p[0];
    const std::string& type = p[1];
    if (type == "int") result += "%" + std::to_string(ProgressStore::GetInt(name, 0));
    else if (type == "float") result += "%" + FloatText(ProgressStore::GetFloat(name, 0.0f));
    else if (type == "string") result += "%" + ProgressStore::GetString(name, "");
    else if (type == "bool") result += std::string("%") + (ProgressStore::GetBool(name, false) ? "True" : "False");
  }
  SettingsStore::SetString("allKeysValues", result);
  SettingsStore::Save();
  Log::Info("SetGetAllKey: keys \"{}\" values \"{}\"", keys, result);
}

void SetGetAllKey::LoadAllValuesKeys() {
  const std::vector<std::string> values = Split(SettingsStore::GetString("allKeysValues", ""), '%');
  const std::vector<std::string> keys = Split(SettingsStore::GetString("allKeys", ""), '%');
  // Values carry no names, so the part count is the only sign that the two texts belong together;
  // on a mismatch nothing is restored.
  if (values.size() == keys.size()) {
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::vector<std::string> p = Split(keys[i], '$');
      if (p.size() != 2) continue;
      const std::string& name = p[0];
      const std::string& type = p[1];
      const std::string& text = values[i];
      bool ok = true;
      if (type == "int") {
        if (auto v = ParseC<int>(text)) ProgressStore::SetInt(name, *v);
        else ok = false;
      } else if (type == "float") {
        if (auto v = ParseC<float>(text)) ProgressStore::SetFloat(name, *v);
        else ok = false;
      } else if (type == "string") {
        ProgressStore::SetString(name, text);
      } else if (type == "bool") {
        // A bool cannot fail to parse: text other than "True" is stored as false.
        ProgressStore::SetBool(name, text == "True");
      }
      if (!ok) {
        Log::Warning("SetGetAllKey: \"{}\" is no {} for \"{}\"; restore stopped there", text, type, name);
        // Values restored before this entry stay set; only the later entries and the save are
        // skipped.
        return;
      }
    }
  }
  SettingsStore::Save();
  Log::Info("SetGetAllKey: key3 {}", ProgressStore::GetBool("key3", false) ? "True" : "False");
}
