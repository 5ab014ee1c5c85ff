/*
 * Serves named materials out of one JSON file in the content's data directory. The first Copy or
 * Has call reads the file into a static map, and later calls only look names up there. Callers get
 * their own copies, so the map stays as loaded.
 */
#include "platform/render.h"

#include "platform/engine/ContentLoader.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <mutex>

namespace {

// The library as read from the content, once per process.
const std::map<std::string, Material>& Library() {
  static std::map<std::string, Material> materials;
  static std::once_flag loaded;
  // Threads that arrive during the first load wait for it to finish. The early returns below also
  // count as loaded, so a missing or malformed file leaves the library empty and is not tried
  // again.
  std::call_once(loaded, [] {
    const std::string path = (std::filesystem::path(ContentLoader::DataDirectory()) / "render" / "materials.json").string();
    std::string text;
    if (!ContentLoader::ReadFile(path, text)) {
      Log::Warning("MaterialLibrary: no {}", path);
      return;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object test below
    // rejects.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_array()) {
      Log::Error("MaterialLibrary: {} is not a material list", path);
      return;
    }
    for (const auto& entry : doc["materials"]) {
      if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        Log::Error("MaterialLibrary: {}: a material without a name", path);
        continue;
      }
      Material m(entry["name"].get<std::string>());
      if (entry.contains("shader") && entry["shader"].is_string()) m.shader = entry["shader"].get<std::string>();
      if (entry.contains("colors") && entry["colors"].is_object()) {
        for (const auto& [key, v] : entry["colors"].items()) {
          // A colour needs at least three elements, all of them numbers; otherwise it is dropped
          // without a log line and the rest of the material is kept. [1, 0.5, 0] gets alpha 1.
          if (!v.is_array() || v.size() < 3) continue;
          bool numbers = true;
          for (const auto& c : v) numbers = numbers && c.is_number();
          if (!numbers) continue;
          m.SetColor(key, Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                v.size() > 3 ? v[3].get<float>() : 1.0f));
        }
      }
      if (entry.contains("floats") && entry["floats"].is_object()) {
        for (const auto& [key, v] : entry["floats"].items()) {
          if (v.is_number()) m.SetFloat(key, v.get<float>());
        }
      }
      if (entry.contains("textures") && entry["textures"].is_object()) {
        for (const auto& [key, v] : entry["textures"].items()) {
          if (v.is_string()) m.SetTexture(key, v.get<std::string>());
        }
      }
      // When two entries share a name, the later one replaces the earlier.
      materials[m.name] = m;
    }
  });
  return materials;
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::Copy(const std::string& name) {
  const auto& library = Library();
  auto it = library.find(name);
  if (it == library.end()) {
    // An empty name also gives null, but without an error in the log.
    if (!name.empty()) Log::Error("MaterialLibrary: no material named {}", name);
    return nullptr;
  }
  return std::make_shared<Material>(it->second);
}

bool MaterialLibrary::Has(const std::string& name) { return Library().count(name) != 0; }
