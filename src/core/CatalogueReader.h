#pragma once
// Reads one catalogue file of data/catalogue: {"version": 1, "records": [ {...}, ... ]}.
// Each record kind lists its fields once (RecordFields); a field of the wrong
// type, an unknown field or a missing required field is logged with the file
// and the record, and the record is left out when it cannot be used. Nothing
// here throws: designer data can be wrong, the game still starts.

#include "platform/math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The typed fields of one record object. Every read records the field name, so
// Finish() can report the fields nobody asked for.
class RecordFields {
 public:
  RecordFields(const nlohmann::json& record, std::string where);

  // --- reads; a missing field keeps `out`, a required one marks the record bad ---
  void Text(const char* name, std::string& out, bool required = false);
  void Int(const char* name, int& out, bool required = false);
  void Float(const char* name, float& out);
  void Colour(const char* name, Color& out);  // [r, g, b] or [r, g, b, a], 0..1
  void TextList(const char* name, std::vector<std::string>& out);
  // The raw value of a nested field (objects, arrays), or null; marks it read.
  const nlohmann::json* Raw(const char* name);

  // Logs unknown fields; true when the record can be used.
  bool Finish();
  void MarkBad(const std::string& reason);
  const std::string& Where() const { return where; }

 private:
  const nlohmann::json* Find(const char* name);
  const nlohmann::json& record;
  std::string where;
  std::vector<std::string> known;
  bool ok = true;
};

class CatalogueReader {
 public:
  // Parses `directory`/`fileName`; false (logged) when missing or not a catalogue file.
  bool Open(const std::string& directory, const std::string& fileName);
  const std::vector<nlohmann::json>& Records() const { return records; }
  // "cars_mp.json record 3" for messages.
  std::string Where(size_t index) const;
  const std::string& FileName() const { return fileName; }

  // A display name that can stand in the stored texts: not empty, no blank, ",", "&", "/" or "*".
  static bool IsStorableName(const std::string& name);

 private:
  std::string fileName;
  std::vector<nlohmann::json> records;
};
