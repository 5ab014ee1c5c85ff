/*
 * Turns catalogue JSON into checked records in two stages. CatalogueReader::Open validates the
 * frame of the file and copies out its records; a RecordFields then wraps one record, which is
 * read by typed calls and closed by Finish. Reads log trouble through MarkBad and carry on, so one
 * pass can report several problems. Finish must come after the last read, since it takes a name
 * not yet asked for as unknown.
 */
#include "core/CatalogueReader.h"

#include "platform/log.h"
#include "platform/local_file.h"

#include <fmt/format.h>

#include <algorithm>

// Keeps a reference to the record, not a copy, so the JSON must outlive this object; reopening the
// CatalogueReader that holds it destroys it.
RecordFields::RecordFields(const nlohmann::json& record_, std::string where_)
    : record(record_), where(std::move(where_)) {
  if (!record.is_object()) MarkBad("is not an object");
}

const nlohmann::json* RecordFields::Find(const char* name) {
  known.emplace_back(name);
  if (!record.is_object()) return nullptr;
  auto it = record.find(name);
  // A field present with a JSON null gives a non-null pointer, so the typed reads reject it as the
  // wrong type instead of treating it as missing.
  return it == record.end() ? nullptr : &*it;
}

// Nothing sets ok back to true, so even an optional field of the wrong type makes Finish return
// false.
void RecordFields::MarkBad(const std::string& reason) {
  Log::Error("AllData: {}: {}", where, reason);
  ok = false;
}

void RecordFields::Text(const char* name, std::string& out, bool required) {
  const nlohmann::json* v = Find(name);
  if (v == nullptr) {
    if (required) MarkBad(fmt::format("field \"{}\" is missing", name));
    return;
  }
  if (!v->is_string()) {
    MarkBad(fmt::format("field \"{}\" is not a text", name));
    return;
  }
  out = v->get<std::string>();
}

void RecordFields::Int(const char* name, int& out, bool required) {
  const nlohmann::json* v = Find(name);
  if (v == nullptr) {
    if (required) MarkBad(fmt::format("field \"{}\" is missing", name));
    return;
  }
  if (!v->is_number_integer()) {
    MarkBad(fmt::format("field \"{}\" is not a whole number", name));
    return;
  }
  // Read as 64 bits first, so that 3000000000 fails the range check below rather than being
  // narrowed to a wrong int.
  const int64_t value = v->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) {
    MarkBad(fmt::format("field \"{}\" is out of range", name));
    return;
  }
  out = static_cast<int>(value);
}

void RecordFields::Float(const char* name, float& out) {
  const nlohmann::json* v = Find(name);
  if (v == nullptr) return;
  if (!v->is_number()) {
    MarkBad(fmt::format("field \"{}\" is not a number", name));
    return;
  }
  out = v->get<float>();
}

void RecordFields::Colour(const char* name, Color& out) {
  const nlohmann::json* v = Find(name);
  if (v == nullptr) return;
  if (!v->is_array() || v->size() < 3 || v->size() > 4 ||
      !std::all_of(v->begin(), v->end(), [](const nlohmann::json& c) { return c.is_number(); })) {
    MarkBad(fmt::format("field \"{}\" is not a colour [r, g, b(, a)]", name));
    return;
  }
  out = Color((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
              v->size() == 4 ? (*v)[3].get<float>() : 1.0f);
}

void RecordFields::TextList(const char* name, std::vector<std::string>& out) {
  const nlohmann::json* v = Find(name);
  if (v == nullptr) return;
  if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const nlohmann::json& e) { return e.is_string(); })) {
    MarkBad(fmt::format("field \"{}\" is not a list of texts", name));
    return;
  }
  // Reached only once the whole list has passed the check, so a bad list leaves out as it was,
  // while an empty one clears it.
  out.clear();
  for (const auto& e : *v) out.push_back(e.get<std::string>());
}

const nlohmann::json* RecordFields::Raw(const char* name) { return Find(name); }

bool RecordFields::Finish() {
  if (record.is_object()) {
    for (auto it = record.begin(); it != record.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
        MarkBad(fmt::format("unknown field \"{}\"", it.key()));
      }
    }
  }
  return ok;
}

bool CatalogueReader::Open(const std::string& directory, const std::string& fileName_) {
  fileName = fileName_;
  records.clear();
  const std::string path = directory + "/" + fileName;
  const LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) {
    Log::Error("AllData: catalogue file {} is {}", path, file.error == LocalFile::Error::Missing ? "missing" : file.Why());
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(*file.bytes, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("AllData: {} is not a JSON object", path);
    return false;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != 1) {
    Log::Error("AllData: {} has no supported \"version\" (1)", path);
    return false;
  }
  auto list = doc.find("records");
  if (list == doc.end() || !list->is_array()) {
    Log::Error("AllData: {} has no \"records\" list", path);
    return false;
  }
  // Nothing is stored until the checks have passed, so after a failed Open the records are empty,
  // not those of an earlier file.
  for (const auto& r : *list) records.push_back(r);
  return true;
}

std::string CatalogueReader::Where(size_t index) const { return fmt::format("{} record {}", fileName, index); }

bool CatalogueReader::IsStorableName(const std::string& name) {
  // CollectibleList splits its text at blanks and commas, so a name like "Red Fox" would be read
  // back as two items.
  return !name.empty() && name.find_first_of(" ,&/*\t\r\n") == std::string::npos;
}
