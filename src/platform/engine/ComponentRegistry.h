#pragma once
// The component types content files may name. Each component's .cpp registers
// its type once:
//
//   DUSTLINE_COMPONENT(CarSettings)
//
// and the loader then makes a "CarSettings" from {"type": "CarSettings", ...}.
// Cloning an object makes fresh components of the same types and copies their
// designer fields, so a type needs a default constructor to be cloned.

#include "platform/engine/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

// Which per-frame methods a type overrides, so the frame loop only walks the
// components that have work in each stage.
enum ComponentCallbacks : uint8_t {
  kCallsUpdate = 1 << 0,
  kCallsLateUpdate = 1 << 1,
  kCallsFixedUpdate = 1 << 2,
};

namespace registry_detail {
// A type overrides a method when naming it through the type no longer finds
// Component's own (also when the override is not public, so it is inaccessible here).
#define DUSTLINE_OVERRIDES(method)                                                       \
  template <class T>                                                                     \
  constexpr bool Overrides##method() {                                                   \
    if constexpr (requires { &T::method; })                                              \
      return !std::is_same_v<decltype(&T::method), void (Component::*)()>;               \
    else                                                                                 \
      return true;                                                                       \
  }
DUSTLINE_OVERRIDES(Update)
DUSTLINE_OVERRIDES(LateUpdate)
DUSTLINE_OVERRIDES(FixedUpdate)
#undef DUSTLINE_OVERRIDES
}  // namespace registry_detail

template <class T>
constexpr uint8_t CallbacksOf() {
  return (registry_detail::OverridesUpdate<T>() ? kCallsUpdate : 0) |
         (registry_detail::OverridesLateUpdate<T>() ? kCallsLateUpdate : 0) |
         (registry_detail::OverridesFixedUpdate<T>() ? kCallsFixedUpdate : 0);
}

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  uint8_t callbacks = 0;
  // A new component with its default values; empty when the type has no default constructor.
  std::function<std::unique_ptr<Component>()> create;
};

class ComponentRegistry {
 public:
  template <class T>
  static bool Add(const char* name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    t.callbacks = CallbacksOf<T>();
    if constexpr (std::is_default_constructible_v<T>) t.create = [] { return std::make_unique<T>(); };
    return Register(std::move(t));
  }
  // Registers T under its C++ type name unless it is registered already, so
  // components added from code can be cloned too.
  template <class T>
  static const ComponentType& Ensure() {
    if (const ComponentType* t = Find(std::type_index(typeid(T)))) return *t;
    Add<T>(typeid(T).name());
    return *Find(std::type_index(typeid(T)));
  }
  // False (logged) when the name is taken by another type.
  static bool Register(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  static std::vector<std::string> Names();
};

#define DUSTLINE_COMPONENT(T) \
  [[maybe_unused]] static const bool dustlineComponentRegistered_##T = ::ComponentRegistry::Add<T>(#T);
