/*
 * Maps the 32 layer numbers to names and back, and builds bit masks from names. The table fills
 * itself on first use through Names: built-in names first, then entries from layers.json on top.
 * Reset only marks it as not loaded, so the next use builds it anew and drops names set with
 * SetLayerName.
 */
#include "platform/engine/Layers.h"

#include "platform/engine/ContentLoader.h"
#include "platform/engine/Parse.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {
struct LayerNames {
  std::array<std::string, LayerMask::kLayerCount> names;
  bool loaded = false;
};
LayerNames& L() {
  static LayerNames l;
  return l;
}

void LoadDefaults(LayerNames& l) {
  l.names = {};
  l.names[0] = "Default";
  l.names[1] = "TransparentFX";
  l.names[2] = "Ignore Raycast";
  l.names[4] = "Water";
  l.names[5] = "UI";
  // Set before the file is read, so a missing or malformed file leaves the built-in names in place
  // and is not tried again until Reset.
  l.loaded = true;
  std::string text;
  const std::string path = ContentLoader::DataDirectory() + "/layers.json";
  if (!ContentLoader::ReadFile(path, text)) return;
  // With exceptions turned off, bad JSON gives a discarded value, tested below.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
    Log::Error("Content: {}: expected {{\"layers\": {{\"8\": \"Name\", ...}}}}", path);
    return;
  }
  for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
    const auto n = Parse::TryInt(it.key());
    if (!n || *n < 0 || *n >= LayerMask::kLayerCount || !it->is_string()) {
      Log::Error("Content: {}: layer '{}' is not a number 0..31 with a name", path, it.key());
      // One bad entry is skipped; the others still apply.
      continue;
    }
    l.names[static_cast<size_t>(*n)] = it->get<std::string>();
  }
}

LayerNames& Names() {
  LayerNames& l = L();
  if (!l.loaded) LoadDefaults(l);
  return l;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& n = Names().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names().names[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    const int l = NameToLayer(name);
    // Unknown names add no bit; "Default" and "UI" at layers 0 and 5 give 1 + 32 = 33.
    if (l < 0) Log::Warning("LayerMask: no layer named '{}'", name);
    else mask |= 1u << l;
  }
  return static_cast<int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerMask: layer {} is out of range 0..31", layer);
    return;
  }
  Names().names[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::Reset() { L().loaded = false; }
