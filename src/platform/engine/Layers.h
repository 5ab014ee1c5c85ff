#pragma once
// Layer numbers and their names. Layer 0 is "Default"; the other names come
// from data/layers.json ({"layers": {"11": "IgnoreCar", ...}}) or SetLayerName.
// Masks are bit sets of layer numbers, as ray casts and collision rules use them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" when the layer has no name (or is out of range).
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing (logged).
  static int32_t GetMask(std::initializer_list<std::string_view> names);
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in names, then the names of data/layers.json when present.
  static void Reset();

  static constexpr int32_t Everything() { return -1; }
  static constexpr int32_t Of(int layer) { return layer >= 0 && layer < kLayerCount ? int32_t(1u << layer) : 0; }
  static constexpr bool Contains(int32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};
