/*
 * Looks up and makes the calls stored in content. Methods enter one table by name through
 * Register; Find picks the component of a target that answers to a name. Check uses Find after
 * loading to report calls that cannot work, and Raise uses it again at run time, since targets may
 * have changed in between. Fit converts the argument to the kind the method takes in both.
 * SetActive and methods registered on a single component have no table entry, so two shared marker
 * entries stand for them.
 */
#include "platform/engine/PersistentCall.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <optional>

namespace {
using Kind = CallArgument::Kind;

// A function-local static is built on first use. The DUSTLINE_METHOD lines register during static
// initialisation, whose order across source files is not fixed, so a plain global might not exist
// yet. std::less<> lets Find search with a string_view without making a string.
std::map<std::string, std::vector<CallableMethods::Entry>, std::less<>>& Table() {
  static std::map<std::string, std::vector<CallableMethods::Entry>, std::less<>> table;
  return table;
}

// Answered by the object itself.
const CallableMethods::Entry& SetActiveEntry() {
  // Has no `call` function: Raise recognises this entry by its address, so there must be just this
  // one instance.
  static const CallableMethods::Entry e{"SetActive", Kind::Bool, "GameObject", nullptr, nullptr};
  return e;
}
// A method the component registered on itself (Component::RegisterMethod).
const CallableMethods::Entry& InstanceEntry() {
  static const CallableMethods::Entry e{"", Kind::None, "", nullptr, nullptr};
  return e;
}

// `given` as the kind a method takes; none when it does not fit.
std::optional<CallArgument> Fit(const CallArgument& given, Kind takes) {
  // A method without a parameter accepts whatever is given, and the value is dropped. Otherwise
  // only numbers convert: 3 becomes 3.0 and 2.5 becomes 3, as llround rounds halves away from
  // zero. A text for a bool, or no argument where one is needed, gives nullopt.
  CallArgument a = given;
  if (takes == Kind::None || given.kind == takes) return a;
  if (given.kind == Kind::Int && takes == Kind::Float) {
    a.number = static_cast<double>(given.whole);
    a.kind = Kind::Float;
    return a;
  }
  // The limit stays below 2^53, where a double still holds every whole number exactly, and keeps
  // llround within int64_t.
  if (given.kind == Kind::Float && takes == Kind::Int && std::isfinite(given.number) &&
      std::fabs(given.number) < 9.0e15) {
    a.whole = static_cast<int64_t>(std::llround(given.number));
    a.kind = Kind::Int;
    return a;
  }
  return std::nullopt;
}

std::string ArgText(const CallArgument& a) {
  switch (a.kind) {
    case Kind::None: return "";
    case Kind::Text: return fmt::format("\"{}\"", a.text);
    case Kind::Int: return std::to_string(a.whole);
    case Kind::Float: return fmt::format("{}", a.number);
    case Kind::Bool: return a.flag ? "true" : "false";
    case Kind::Object: {
      // An id that no longer leads to an object prints as "none", so messages can still be built
      // after the target has gone.
      auto* go = static_cast<GameObject*>(ObjectTable::Lookup(a.object));
      return go ? go->name : "none";
    }
  }
  return "";
}
}  // namespace

// These names are the keys used in content, so renaming one breaks existing scene and template
// files.
void PersistentCall::Describe(FieldVisitor& f) {
  f("target", target);
  f("method", method);
  f("arg", arg);
}

std::string PersistentCall::Label() const {
  GameObject* go = target.Get();
  return fmt::format("{}.{}({})", go ? go->name : "?", method, ArgText(arg));
}

bool CallableMethods::Register(Entry entry) {
  // The map copies the name as its key before push_back moves the entry. Types that share a method
  // name get separate entries under it. The result only gives the macros' static bool a value.
  Table()[entry.name].push_back(std::move(entry));
  return true;
}

// Goes through the components in order, so the first that answers wins; within one component a
// table entry comes before a method it registered on itself. The result may point into a table
// vector, so do not keep it across a Register call.
const CallableMethods::Entry* CallableMethods::Find(GameObject* target, std::string_view name, Component** on) {
  *on = nullptr;
  if (!target) return nullptr;
  // Tested before the components, so a component method of the same name is never reached.
  if (name == "SetActive") return &SetActiveEntry();
  auto it = Table().find(name);
  for (const auto& c : target->Components()) {
    if (it != Table().end())
      for (const Entry& e : it->second)
        if (e.is(c.get())) {
          *on = c.get();
          return &e;
        }
    if (c->HasMethod(name)) {
      *on = c.get();
      return &InstanceEntry();
    }
  }
  return nullptr;
}

std::vector<std::string> CallableMethods::NamesOn(GameObject* target) {
  std::vector<std::string> names{"SetActive"};
  if (!target) return names;
  for (const auto& [name, entries] : Table())
    for (const Entry& e : entries) {
      bool found = false;
      for (const auto& c : target->Components()) found = found || e.is(c.get());
      if (found) {
        names.push_back(name);
        // Several types may register the same name; leaving after the first match lists it once.
        break;
      }
    }
  return names;
}

const char* CallableMethods::KindName(Kind kind) {
  switch (kind) {
    case Kind::None: return "nothing";
    case Kind::Text: return "a text";
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::Bool: return "true/false";
    case Kind::Object: return "an object";
  }
  return "?";
}

// Defined here and not inline in the header because the cast needs the complete GameObject type.
template <>
GameObject* CallableMethods::As<GameObject*>(const CallArgument& a) {
  return static_cast<GameObject*>(ObjectTable::Lookup(a.object));
}

namespace persistent_calls {

CallArgument Value(bool on) {
  CallArgument a;
  a.kind = Kind::Bool;
  a.flag = on;
  return a;
}
CallArgument Value(int index) {
  CallArgument a;
  a.kind = Kind::Int;
  a.whole = index;
  return a;
}
CallArgument Value(float value) {
  CallArgument a;
  a.kind = Kind::Float;
  a.number = value;
  return a;
}
// Pass a real std::string: a string literal would choose the bool overload, since pointer to bool
// is a built-in conversion and is preferred.
CallArgument Value(const std::string& text) {
  CallArgument a;
  a.kind = Kind::Text;
  a.text = text;
  return a;
}

void Check(const std::vector<PersistentCall>& calls, const char* field, Kind passes,
           const std::function<void(const std::string&)>& report) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const PersistentCall& call = calls[i];
    const std::string where = fmt::format("{}[{}] {}", field, i, call.Label());
    if (call.arg.invalid) continue;  // its value was reported when it was read
    GameObject* target = call.target.Get();
    if (!target) {
      report(fmt::format("{}: the call has no target object", where));
      continue;
    }
    Component* on = nullptr;
    const CallableMethods::Entry* e = CallableMethods::Find(target, call.method, &on);
    if (!e) {
      std::string known;
      for (const std::string& n : CallableMethods::NamesOn(target)) known += (known.empty() ? "" : ", ") + n;
      report(fmt::format("{}: '{}' has no method '{}' (it has {})", where, target->name, call.method, known));
      continue;
    }
    // Without an "arg" only the kind of the control's value is known at load time, so an argument
    // with that kind and a default value stands in for it.
    const CallArgument given = call.arg.kind != Kind::None ? call.arg : CallArgument{passes};
    // The control's own value is dropped silently here; only an argument written in the content is
    // reported.
    if (e->takes == Kind::None) {
      if (call.arg.kind != Kind::None)
        report(fmt::format("{}: '{}' takes no argument, the call gives {}", where, call.method,
                           CallableMethods::KindName(call.arg.kind)));
      continue;
    }
    // A fraction written in content for a whole-number method is reported, so 2.5 fails and 3.0
    // passes. A slider's own value is accepted, as Fit rounds it when the call is raised.
    const bool fits = given.kind == Kind::Float && e->takes == Kind::Int && call.arg.kind == Kind::Float
                          ? call.arg.number == std::floor(call.arg.number)
                          : Fit(given, e->takes).has_value();
    if (given.kind == Kind::None || !fits)
      report(fmt::format("{}: '{}' takes {}, the call gives {}", where, call.method, CallableMethods::KindName(e->takes),
                         CallableMethods::KindName(given.kind)));
  }
}

void Raise(const std::vector<PersistentCall>& calls, const CallArgument& value) {
  // A copy: a call may load content or destroy the control that holds the list.
  const std::vector<PersistentCall> snapshot = calls;
  // Each target and method is looked up just before its call, because an earlier call may have
  // removed them. A call that cannot be made is logged and the rest still run.
  for (const PersistentCall& call : snapshot) {
    GameObject* target = call.target.Get();
    if (!target || target->IsDestroyed()) {
      Log::Warning("Engine: call {}: its target is gone", call.Label());
      continue;
    }
    Component* on = nullptr;
    const CallableMethods::Entry* e = CallableMethods::Find(target, call.method, &on);
    if (!e) {
      Log::Warning("Engine: call {}: '{}' has no such method now", call.Label(), target->name);
      continue;
    }
    // An argument from the content wins over the control's value.
    std::optional<CallArgument> arg = Fit(call.arg.kind != Kind::None ? call.arg : value, e->takes);
    if (!arg || (e->takes != Kind::None && arg->kind == Kind::None)) {
      Log::Warning("Engine: call {}: '{}' takes {}", call.Label(), call.method, CallableMethods::KindName(e->takes));
      continue;
    }
    // Both marker entries must be handled before the last branch, because their `call` is empty
    // and invoking an empty std::function throws. For SetActive `on` is null as well.
    if (e == &SetActiveEntry()) target->SetActive(arg->flag);
    else if (e == &InstanceEntry()) on->CallMethod(call.method);
    else e->call(on, *arg);
  }
}

}  // namespace persistent_calls
