#pragma once
// Developer helper: the text describing an enumeration value. A description
// table (EnumDescriptions, beside EnumNames) gives it; without one, the value's
// name from EnumNames; without that, its number.

#include "platform/engine/Fields.h"

#include <string>
#include <utility>

template <class E>
struct EnumDescriptions {
  static constexpr std::array<std::pair<int, const char*>, 0> values{};
};
#define DUSTLINE_ENUM_DESCRIPTIONS(E, ...)                                 \
  template <>                                                              \
  struct EnumDescriptions<E> {                                             \
    static constexpr std::pair<int, const char*> values[] = {__VA_ARGS__}; \
  };

class ReflectionHelpers {
 public:
  template <class E>
  static std::string GetCustomDescription(E value) {
    const int number = static_cast<int>(value);
    for (const auto& [v, text] : EnumDescriptions<E>::values)
      if (v == number) return text;
    for (const auto& [v, name] : EnumNames<E>::values)
      if (v == number) return name;
    return std::to_string(number);
  }
};

// The same, offered on enumeration values.
template <class E>
std::string Description(E value) {
  return ReflectionHelpers::GetCustomDescription(value);
}
