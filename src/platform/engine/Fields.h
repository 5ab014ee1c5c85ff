#pragma once
// Designer fields. A component (or a plain record inside one) lists its fields
// once, and the same list serves every use: the content loader fills them from
// JSON, cloning moves references into the clone, and the state hash reads them.
//
//   struct Upgrade {
//     int level = 0;
//     float price = 0;
//     void Describe(FieldVisitor& f) { f("level", level); f("price", price); }
//   };
//   class CarSettings : public Component {
//    public:
//     float fuelMax = 10;
//     QuestType quest = QuestType::None;   // an enum: a number, or a name with EnumNames
//     std::vector<Upgrade> upgrades;       // arrays of records
//     Ref<Transform> respawn;              // {"ref": "Level/Respawn"} in the file
//     void Describe(FieldVisitor& f) override {
//       f("fuelMax", fuelMax); f("quest", quest); f("upgrades", upgrades); f("respawn", respawn);
//     }
//   };
//
// Supported: bool, int, int64_t, float, double, std::string, Vector2, Vector3,
// Quaternion (Euler degrees in files), Color, enums, Ref<GameObject>, Ref<any
// component>, CallArgument (a value whose kind the file picks), records with a
// Describe method, and std::vector of any of these.

#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class GameObject;
class Object;

// Names for an enum's values in content files. Specialise with DUSTLINE_ENUM_NAMES.
template <class E>
struct EnumNames {
  static constexpr std::array<std::pair<int, const char*>, 0> values{};
};
#define DUSTLINE_ENUM_NAMES(E, ...)                                             \
  template <>                                                                   \
  struct EnumNames<E> {                                                         \
    static constexpr std::pair<int, const char*> values[] = {__VA_ARGS__};      \
  };

// The one argument of a call stored in content (see PersistentCall.h): its kind
// is the kind of the JSON value ("text", 3, 2.5, true, {"ref": "A/B"}; absent
// or null for none).
struct CallArgument {
  enum class Kind : int { None = 0, Text = 1, Int = 2, Float = 3, Bool = 4, Object = 5 };
  Kind kind = Kind::None;
  std::string text;
  int64_t whole = 0;
  double number = 0;
  bool flag = false;
  ObjectId object;  // Object: the game object named (may read absent)
  bool invalid = false;  // the file held a value of no kind above (reported by the reader)
};

// How a reference field finds its target on the object a path names.
struct ReferenceKind {
  // The component (or the game object itself) of the field's type on `object`; nullptr when none.
  Object* (*resolve)(GameObject* object) = nullptr;
  const char* typeName = "";
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void operator()(const char* name, T& value) {
    if (BeginField(name)) {
      Visit(value);
      EndField();
    }
  }

  // --- one value ---
  virtual void Value(bool& v) = 0;
  virtual void Value(int32_t& v) = 0;
  virtual void Value(int64_t& v) = 0;
  virtual void Value(float& v) = 0;
  virtual void Value(double& v) = 0;
  virtual void Value(std::string& v) = 0;
  virtual void Value(Vector2& v) = 0;
  virtual void Value(Vector3& v) = 0;
  virtual void Value(Quaternion& v) = 0;
  virtual void Value(Color& v) = 0;
  // An enum as its number; `names` (may be empty) lets files use names.
  virtual void Enum(int& v, const std::pair<int, const char*>* names, size_t nameCount) = 0;
  virtual void Reference(ObjectId& target, const ReferenceKind& kind) = 0;
  // `objectKind` finds the game object of an Object argument.
  virtual void Argument(CallArgument& v, const ReferenceKind& objectKind) = 0;

  // --- structure ---
  // False when the field is not there to visit (a reader without that key).
  virtual bool BeginField(const char* name) = 0;
  virtual void EndField() = 0;
  // Returns the element count to visit: a reader's count from the file, else `current`.
  virtual size_t BeginArray(size_t current) = 0;
  virtual void BeginElement(size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndArray() = 0;
  virtual bool BeginRecord() = 0;  // false: skip the record's fields
  virtual void EndRecord() = 0;

  template <class T>
  void Visit(T& value);

 private:
  template <class T>
  static Object* ResolveAs(GameObject* object);
};

namespace fields_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
concept Record = requires(T& t, FieldVisitor& f) { t.Describe(f); };
}  // namespace fields_detail

template <class T>
void FieldVisitor::Visit(T& value) {
  using namespace fields_detail;
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
                std::is_same_v<T, Color>) {
    Value(value);
  } else if constexpr (std::is_same_v<T, CallArgument>) {
    // GameObject is only declared here: naming it through T puts the look-up off until
    // the call is instantiated, where the object type is complete.
    using Object = std::conditional_t<sizeof(T) != 0, GameObject, void>;
    static const ReferenceKind kind{&FieldVisitor::ResolveAs<Object>, typeid(Object).name()};
    Argument(value, kind);
  } else if constexpr (std::is_enum_v<T>) {
    int v = static_cast<int>(value);
    const auto& names = EnumNames<T>::values;
    Enum(v, std::size(names) ? &names[0] : nullptr, std::size(names));
    value = static_cast<T>(v);
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    ObjectId id = value.Id();
    static const ReferenceKind kind{&FieldVisitor::ResolveAs<Target>, typeid(Target).name()};
    Reference(id, kind);
    value = Ref<Target>(static_cast<Target*>(ObjectTable::Lookup(id)));
  } else if constexpr (IsVector<T>::value) {
    size_t n = BeginArray(value.size());
    if (n != value.size()) value.resize(n);
    for (size_t i = 0; i < n; ++i) {
      BeginElement(i);
      if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool b = value[i];
        Visit(b);
        value[i] = b;
      } else {
        Visit(value[i]);
      }
      EndElement();
    }
    EndArray();
  } else if constexpr (Record<T>) {
    if (BeginRecord()) {
      value.Describe(*this);
      EndRecord();
    }
  } else {
    static_assert(sizeof(T) == 0, "this field type cannot be described; see Fields.h for the supported ones");
  }
}
