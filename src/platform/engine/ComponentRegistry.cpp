#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/Transform.h"
#include "platform/log.h"

#include <map>

namespace {
struct Registry {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::map<std::type_index, std::string> names;
};
// Built on first use: registrations run from static initialisers in any order.
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

// Defined next to the widget and presentation components. Naming them here
// keeps their object files (and so their registrations) in every program that
// loads content, although the platform is a static library.
void LinkWidgetComponents();
void LinkMotionComponents();
void LinkPresentationComponents();
void LinkMaterialComponents();
void LinkEffectComponents();
[[maybe_unused]] static const bool linkedPlatformComponents = [] {
  LinkWidgetComponents();
  LinkMotionComponents();
  LinkPresentationComponents();
  LinkMaterialComponents();
  LinkEffectComponents();
  return true;
}();

bool ComponentRegistry::Register(ComponentType type) {
  Registry& r = R();
  if (auto it = r.byName.find(type.name); it != r.byName.end()) {
    if (it->second.type == type.type) return true;
    Log::Error("Engine: component name '{}' is taken by another type", type.name);
    return false;
  }
  if (auto it = r.names.find(type.type); it != r.names.end()) {
    // Registered from code under its C++ name before the file's own name came: keep the file's.
    r.byName.erase(it->second);
    r.names.erase(it);
  }
  r.names[type.type] = type.name;
  std::string name = type.name;
  r.byName.emplace(std::move(name), std::move(type));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  Registry& r = R();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  Registry& r = R();
  auto it = r.names.find(type);
  if (it == r.names.end()) return nullptr;
  return Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, t] : R().byName) out.push_back(name);
  return out;
}

DUSTLINE_COMPONENT(Transform)
