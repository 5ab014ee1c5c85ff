/*
 * Keeps one table of surface materials by name, filled from a JSON file at the first Find and by
 * code through Add. The file's entries go through Add as well, so a later material of the same
 * name overwrites the earlier one in place, and pointers already handed out see the new values.
 * Those pointers hold until Reset empties the table, after which the next Find reads the file
 * again.
 */
#include "platform/physics/PhysicMaterials.h"

#include "platform/engine/Engine.h"
#include "platform/log.h"
#include "platform/local_file.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <set>

namespace {

// byName points into materials, so the two must be emptied together.
struct Table {
  std::deque<PhysicMaterial> materials;  // stable addresses for colliders and wheel hits
  std::map<std::string, PhysicMaterial*, std::less<>> byName;
  std::set<std::string, std::less<>> reportedMissing;
  bool defaultsLoaded = false;
};

Table& TheTable() {
  static Table table;
  return table;
}

void LoadDefaults() {
  Table& t = TheTable();
  if (t.defaultsLoaded) return;
  // Set before the read, so a missing or malformed file is tried once and not again at every
  // lookup.
  t.defaultsLoaded = true;
  std::string path = std::string(DUSTLINE_DATA_DIR) + "/physics/materials.json";
  const LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) return;  // no table: only materials added by code exist
  PhysicMaterials::LoadText(*file.bytes, path);
}

float NumberOr(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  // A value of the wrong type counts as absent, without a log line.
  if (it == j.end() || !it->is_number()) return fallback;
  return it->get<float>();
}

PhysicMaterialCombine CombineOr(const nlohmann::json& j, const char* key, PhysicMaterialCombine fallback,
                                const std::string& material, std::string_view sourceName) {
  auto it = j.find(key);
  // An absent key is normal and stays quiet; only a value that is present but unknown is logged
  // below. Names must match exactly, so "average" in lower case is unknown.
  if (it == j.end()) return fallback;
  static const std::pair<const char*, PhysicMaterialCombine> kModes[] = {
      {"Average", PhysicMaterialCombine::Average},
      {"Minimum", PhysicMaterialCombine::Minimum},
      {"Multiply", PhysicMaterialCombine::Multiply},
      {"Maximum", PhysicMaterialCombine::Maximum},
  };
  if (it->is_string())
    for (const auto& [name, mode] : kModes)
      if (it->get<std::string>() == name) return mode;
  Log::Error("PhysicMaterials: {} gives material '{}' an unknown {} {}; Average is used", sourceName, material, key,
             it->dump());
  return fallback;
}

}  // namespace

DUSTLINE_ON_ENGINE_RESET([] { PhysicMaterials::Reset(); });

const PhysicMaterial* PhysicMaterials::Find(std::string_view name) {
  LoadDefaults();
  Table& t = TheTable();
  auto it = t.byName.find(name);
  if (it != t.byName.end()) return it->second;
  // The insert succeeds only the first time a name is missed, so a collider asking again does not
  // repeat the warning.
  if (t.reportedMissing.insert(std::string(name)).second)
    Log::Warning("PhysicMaterials: no material named '{}'; the default surface is used", name);
  return nullptr;
}

// Does not load the file first: a material added before the first Find is overwritten if the file
// has one of the same name.
const PhysicMaterial* PhysicMaterials::Add(const PhysicMaterial& material) {
  Table& t = TheTable();
  auto it = t.byName.find(material.name);
  if (it != t.byName.end()) {
    *it->second = material;
    return it->second;
  }
  t.materials.push_back(material);
  PhysicMaterial* m = &t.materials.back();
  t.byName.emplace(m->name, m);
  return m;
}

bool PhysicMaterials::LoadText(std::string_view json, std::string_view sourceName) {
  // With exceptions turned off, a syntax error gives a discarded value, which the next check
  // catches along with a wrong layout.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
    Log::Error("PhysicMaterials: {} is not a material table; no materials read from it", sourceName);
    return false;
  }
  for (const auto& entry : doc["materials"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      Log::Error("PhysicMaterials: {} has an entry without a name; skipped", sourceName);
      // A nameless entry costs only itself; the rest of the table is still read and the result is
      // still true.
      continue;
    }
    PhysicMaterial m;
    m.name = entry["name"].get<std::string>();
    m.dynamicFriction = NumberOr(entry, "dynamicFriction", m.dynamicFriction);
    // Falls back to the dynamic friction just read, so that line must come first: an entry with
    // only a dynamicFriction of 0.4 gets 0.4 for both.
    m.staticFriction = NumberOr(entry, "staticFriction", m.dynamicFriction);
    // Kept within 0 to 1, so 1.5 in the file becomes 1; materials passed straight to Add are
    // stored as given.
    m.bounciness = Mathf::Clamp01(NumberOr(entry, "bounciness", m.bounciness));
    m.frictionCombine = CombineOr(entry, "frictionCombine", m.frictionCombine, m.name, sourceName);
    m.bounceCombine = CombineOr(entry, "bounceCombine", m.bounceCombine, m.name, sourceName);
    if (m.dynamicFriction < 0) m.dynamicFriction = 0;
    Add(m);
  }
  return true;
}

// Frees the materials themselves, so a pointer from Find or Add must not be used after this.
// Clearing reportedMissing lets each missing name be warned of once more.
void PhysicMaterials::Reset() {
  Table& t = TheTable();
  t.byName.clear();
  t.materials.clear();
  t.reportedMissing.clear();
  t.defaultsLoaded = false;
}
