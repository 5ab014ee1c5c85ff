#pragma once
// Calls stored in content: what a button's tap, a toggle's or slider's change,
// a dropdown's choice or an input field's end of editing does, written in the
// scene or template file as a scene editor would store it.
//
//   {"type": "Button", "onClick": [
//      {"target": {"ref": "/Hub"}, "method": "OpenWinUpgrade", "arg": "fuel"},
//      {"target": {"ref": "/Hub/winCars"}, "method": "SetActive", "arg": false}]}
//
// "target" is an object (a reference as anywhere in content); "method" a name
// registered by one of its components, or "SetActive" (every object has it);
// "arg" the one argument: absent for none, "text", 3, 2.5, true/false or
// {"ref": "A/B"} for an object. A toggle, slider, dropdown or input field call
// without "arg" passes the control's own value (on, value, index, text) to a
// method that takes one. The first component of the target (in component order)
// that has the method answers.
//
// A component makes a method callable with one line in its .cpp:
//
//   DUSTLINE_METHOD(WinUpgradeController, OpenWinUpgrade)  // void OpenWinUpgrade(const std::string&)
//
// A method takes nothing or one of: text (std::string, by value or const&), int,
// int64_t, float, double, bool, GameObject*; whatever it returns is dropped. An
// overloaded method names its signature:
//
//   DUSTLINE_METHOD_AS(Hub, Open, void (Hub::*)(int))
//
// Methods registered per object with Component::RegisterMethod (the ones
// Invoke calls) are callable too, without an argument.
//
// An unknown target, method or argument kind is a content load error naming the
// file, the object and the call; a call whose target has gone since is logged
// and skipped when it is raised.

#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Component;
class GameObject;

struct PersistentCall {
  Ref<GameObject> target;
  std::string method;
  CallArgument arg;
  void Describe(FieldVisitor& f);
  // "Hub.OpenWinUpgrade(\"fuel\")", for messages.
  std::string Label() const;
};

// The methods content may call, by name, for every component type.
class CallableMethods {
 public:
  using Kind = CallArgument::Kind;
  struct Entry {
    std::string name;
    Kind takes = Kind::None;
    const char* typeName = "";
    bool (*is)(Component*) = nullptr;  // the component is of the registering type
    std::function<void(Component*, const CallArgument&)> call;
  };

  template <class T, class R>
  static bool Add(const char* name, R (T::*method)()) {
    return Register(Make<T>(name, Kind::None, [method](T* c, const CallArgument&) { (c->*method)(); }));
  }
  template <class T, class R>
  static bool Add(const char* name, R (T::*method)() const) {
    return Register(Make<T>(name, Kind::None, [method](T* c, const CallArgument&) { (c->*method)(); }));
  }
  template <class T, class R, class A>
  static bool Add(const char* name, R (T::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    return Register(Make<T>(name, KindOf<Plain>(), [method](T* c, const CallArgument& a) { (c->*method)(As<Plain>(a)); }));
  }

  // The method `name` that `target` answers to, and the component that answers;
  // nullptr when none. "SetActive" is answered by the object itself (`on` null).
  static const Entry* Find(GameObject* target, std::string_view name, Component** on);
  // The callable names of the object's components, for messages.
  static std::vector<std::string> NamesOn(GameObject* target);
  static const char* KindName(Kind kind);

 private:
  template <class T>
  static Entry Make(const char* name, Kind takes, std::function<void(T*, const CallArgument&)> call) {
    static_assert(std::is_base_of_v<Component, T>, "only component methods can be called from content");
    Entry e;
    e.name = name;
    e.takes = takes;
    e.typeName = typeid(T).name();
    e.is = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
    e.call = [call = std::move(call)](Component* c, const CallArgument& a) { call(static_cast<T*>(c), a); };
    return e;
  }
  template <class A>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<A, std::string>) return Kind::Text;
    else if constexpr (std::is_same_v<A, bool>) return Kind::Bool;
    else if constexpr (std::is_same_v<A, int> || std::is_same_v<A, int64_t>) return Kind::Int;
    else if constexpr (std::is_same_v<A, float> || std::is_same_v<A, double>) return Kind::Float;
    else if constexpr (std::is_same_v<A, GameObject*>) return Kind::Object;
    else static_assert(sizeof(A) == 0, "a content-callable method takes text, int, float, bool or GameObject*");
  }
  template <class A>
  static A As(const CallArgument& a);
  static bool Register(Entry entry);
};

template <>
inline std::string CallableMethods::As<std::string>(const CallArgument& a) { return a.text; }
template <>
inline bool CallableMethods::As<bool>(const CallArgument& a) { return a.flag; }
template <>
inline int CallableMethods::As<int>(const CallArgument& a) { return static_cast<int>(a.whole); }
template <>
inline int64_t CallableMethods::As<int64_t>(const CallArgument& a) { return a.whole; }
template <>
inline float CallableMethods::As<float>(const CallArgument& a) { return static_cast<float>(a.number); }
template <>
inline double CallableMethods::As<double>(const CallArgument& a) { return a.number; }
template <>
GameObject* CallableMethods::As<GameObject*>(const CallArgument& a);

namespace persistent_calls {
// What a control's event hands to calls without an "arg" (Kind::None: nothing).
CallArgument Value(bool on);
CallArgument Value(int index);
CallArgument Value(float value);
CallArgument Value(const std::string& text);

// After loading: reports every call of `calls` (the field `field`) that cannot
// work, each as one message through `report`. `passes` is the kind of value the
// control's event passes to calls without an "arg".
void Check(const std::vector<PersistentCall>& calls, const char* field, CallArgument::Kind passes,
           const std::function<void(const std::string&)>& report);
// Makes every call, in order; `value` goes to calls without an "arg".
void Raise(const std::vector<PersistentCall>& calls, const CallArgument& value = {});
}  // namespace persistent_calls

#define DUSTLINE_METHOD(T, M) \
  [[maybe_unused]] static const bool dustlineMethod_##T##_##M = ::CallableMethods::Add(#M, &T::M);
#define DUSTLINE_METHOD_AS(T, M, SIGNATURE)                      \
  [[maybe_unused]] static const bool dustlineMethod_##T##_##M = \
      ::CallableMethods::Add(#M, static_cast<SIGNATURE>(&T::M));
