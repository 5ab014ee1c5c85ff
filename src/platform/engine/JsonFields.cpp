/*
 * Walks nested JSON in step with a sequence of field visits: the reader copies values out of a
 * document, the writer builds one. The reader keeps a stack of levels beside the value in hand,
 * and its End calls undo what the matching Begin calls pushed. Without a resolver it reads values
 * and reports errors; once a resolver is set, plain values are passed over and only references and
 * object arguments are filled in. The writer keeps pointers into its own growing tree and a stack
 * of field names.
 */
#include "platform/engine/JsonFields.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {
// Stands for the values of a field that was not of the shape asked for; they
// are skipped quietly after the one error.
const json& SkipMarker() {
  // Recognised by its address, not its content, so a real empty object in a document is not
  // mistaken for it.
  static const json skip = json::object();
  return skip;
}

const char* KindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true/false";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}

template <class I>
bool ReadInteger(const json& j, I& out) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // The library keeps signed and unsigned numbers apart. Large unsigned ones must be compared as
    // unsigned, since reading them as int64_t first could turn them negative; 3000000000 is
    // refused for an int32_t.
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
      out = static_cast<I>(u);
      return true;
    }
    const auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) || v > static_cast<int64_t>(std::numeric_limits<I>::max()))
      return false;
    out = static_cast<I>(v);
    return true;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // A number written with a fraction part still counts when it is whole: 3.0 gives 3, 3.5 is
    // refused.
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    if (d < static_cast<double>(std::numeric_limits<I>::min()) || d > static_cast<double>(std::numeric_limits<I>::max()))
      return false;
    out = static_cast<I>(d);
    return true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// --- reader ---

JsonFieldReader::JsonFieldReader(const json& object, ErrorSink errors_, std::vector<std::string> reserved_)
    : errors(std::move(errors_)), reserved(std::move(reserved_)) {
  // The bottom level is the object itself and stays for the reader's whole life. Only its address
  // is kept, so the document must outlive the reader.
  levels.push_back(Level{&object, {}, ""});
}

void JsonFieldReader::Error(const std::string& what) {
  if (!errors) return;
  std::string path;
  for (const std::string& f : fieldStack) {
    // Joins names with dots but attaches indexes directly: "upgrades", "[2]" and "cost" become
    // upgrades[2].cost.
    if (!path.empty() && f.front() != '[') path += '.';
    path += f;
  }
  errors(path.empty() ? what : fmt::format("field '{}': {}", path, what));
}

void JsonFieldReader::ReportUnknownFields() {
  // Covers the outermost object only; EndRecord does the same for nested ones. It relies on the
  // used keys that BeginField collects, so it has to come after the visit.
  const Level& top = levels.front();
  if (!top.node || !top.node->is_object()) return;
  for (auto it = top.node->begin(); it != top.node->end(); ++it) {
    const std::string& key = it.key();
    if (std::find(top.used.begin(), top.used.end(), key) != top.used.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    if (errors) errors(fmt::format("unknown field '{}'", key));
  }
}

// Returns false without pushing anything when the key is absent, so EndField may follow only a
// true result. Inside nested records the reserved keys are ordinary fields.
bool JsonFieldReader::BeginField(const char* name) {
  Level& level = levels.back();
  if (!level.node || !level.node->is_object()) return false;
  // A reserved key ("type": the component's own name) is never read as a
  // field of that name (a light's or a control layout's "type").
  if (levels.size() == 1 && std::find(reserved.begin(), reserved.end(), name) != reserved.end()) return false;
  auto it = level.node->find(name);
  if (it == level.node->end()) return false;
  // Marked as taken before its value is looked at, so a field with a wrong value is not also
  // reported as unknown.
  level.used.emplace_back(name);
  currentStack.push_back(current);
  current = &*it;
  fieldStack.emplace_back(name);
  return true;
}

void JsonFieldReader::EndField() {
  current = currentStack.back();
  currentStack.pop_back();
  fieldStack.pop_back();
}

// Pushes a level in either case, so EndArray is always due. For a value that is not a list it
// returns the caller's own size, and the empty level makes each element a skipped one.
size_t JsonFieldReader::BeginArray(size_t currentSize) {
  if (current == &SkipMarker() || !current->is_array()) {
    if (current != &SkipMarker() && ValuesOn()) Error(fmt::format("expected a list, found {}", KindName(*current)));
    levels.push_back(Level{nullptr, {}, ""});
    return currentSize;
  }
  levels.push_back(Level{current, {}, ""});
  return current->size();
}

void JsonFieldReader::BeginElement(size_t index) {
  currentStack.push_back(current);
  const json* node = levels.back().node;
  // An index past the end of the list, or a level without a list, gives the skip marker, which the
  // value methods ignore silently.
  current = node && index < node->size() ? &(*node)[index] : &SkipMarker();
  fieldStack.push_back(fmt::format("[{}]", index));
}

void JsonFieldReader::EndElement() {
  current = currentStack.back();
  currentStack.pop_back();
  fieldStack.pop_back();
}

void JsonFieldReader::EndArray() { levels.pop_back(); }

// On false no level was pushed, so EndRecord must not be called.
bool JsonFieldReader::BeginRecord() {
  if (current == &SkipMarker()) return false;
  if (!current->is_object()) {
    if (ValuesOn()) Error(fmt::format("expected an object, found {}", KindName(*current)));
    return false;
  }
  levels.push_back(Level{current, {}, ""});
  return true;
}

void JsonFieldReader::EndRecord() {
  const Level& level = levels.back();
  // Unknown keys are reported in the value pass only; otherwise the reference pass would repeat
  // each message.
  if (ValuesOn() && level.node) {
    for (auto it = level.node->begin(); it != level.node->end(); ++it)
      if (std::find(level.used.begin(), level.used.end(), it.key()) == level.used.end())
        Error(fmt::format("unknown field '{}'", it.key()));
  }
  levels.pop_back();
}

// The Value overloads share one rule: do nothing on the skip marker or in the reference pass, and
// on a wrong shape report an error and leave the variable as it was.
void JsonFieldReader::Value(bool& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (current->is_boolean()) v = current->get<bool>();
  else Error(fmt::format("expected true or false, found {}", KindName(*current)));
}

void JsonFieldReader::Value(int32_t& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (!ReadInteger(*current, v)) Error(fmt::format("expected a whole number, found {}", current->dump()));
}

void JsonFieldReader::Value(int64_t& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (!ReadInteger(*current, v)) Error(fmt::format("expected a whole number, found {}", current->dump()));
}

void JsonFieldReader::Value(float& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (current->is_number()) {
    const double d = current->get<double>();
    // Checked before the cast, because converting a double beyond float's range is undefined. 1e39
    // is reported and the variable keeps its value.
    if (std::fabs(d) <= std::numeric_limits<float>::max()) v = static_cast<float>(d);
    else Error(fmt::format("number {} is out of range", current->dump()));
  } else {
    Error(fmt::format("expected a number, found {}", KindName(*current)));
  }
}

void JsonFieldReader::Value(double& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (current->is_number()) v = current->get<double>();
  else Error(fmt::format("expected a number, found {}", KindName(*current)));
}

void JsonFieldReader::Value(std::string& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (current->is_string()) v = current->get<std::string>();
  else Error(fmt::format("expected a text, found {}", KindName(*current)));
}

// Accepts a list of exactly `count` numbers or an object with one-letter keys from `names`. Keys
// left out of an object count as 0: {"y": 2} read with "xyz" gives 0, 2, 0.
bool JsonFieldReader::ReadVector(const json& j, float* out, int count, const char* names) {
  float tmp[4] = {0, 0, 0, 0};
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
      if (!j[static_cast<size_t>(i)].is_number()) return false;
      tmp[i] = j[static_cast<size_t>(i)].get<float>();
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const char* at = k.size() == 1 ? std::strchr(names, k[0]) : nullptr;
      // The position test also rejects a key holding a zero character, for which strchr returns
      // the end of `names`.
      if (!at || at - names >= count || !it->is_number()) return false;
      tmp[at - names] = it->get<float>();
    }
  } else {
    return false;
  }
  // Written only after the whole value was accepted, so a failure leaves `out` untouched.
  std::copy(tmp, tmp + count, out);
  return true;
}

void JsonFieldReader::Value(Vector2& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  float f[2];
  if (ReadVector(*current, f, 2, "xy")) v = {f[0], f[1]};
  else Error(fmt::format("expected [x, y], found {}", current->dump()));
}

void JsonFieldReader::Value(Vector3& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  float f[3];
  if (ReadVector(*current, f, 3, "xyz")) v = {f[0], f[1], f[2]};
  else Error(fmt::format("expected [x, y, z], found {}", current->dump()));
}

void JsonFieldReader::Value(Quaternion& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  float f[4];
  // Three numbers are Euler degrees (as designers write them); four are the quaternion itself.
  if (current->is_array() && current->size() == 4 && ReadVector(*current, f, 4, "xyzw")) {
    // Brought to unit length, so hand-written numbers need not be exact.
    v = Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
  } else if (ReadVector(*current, f, 3, "xyz")) {
    // Also takes an object with x, y and z keys as Euler degrees; one with a w key fails here and
    // is reported.
    v = Quaternion::Euler(f[0], f[1], f[2]);
  } else {
    Error(fmt::format("expected Euler degrees [x, y, z], found {}", current->dump()));
  }
}

bool JsonFieldReader::ReadColor(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {0, 0, 0, 1};
    // Each step takes two digits after the '#': "#FF8000" gives 255, 128 and 0, so about 1, 0.5
    // and 0. Seven characters make three steps and leave alpha at 1; nine also fill alpha.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  // Alpha starts at 1 and the three-number reads do not touch it, so a colour without alpha is
  // opaque.
  float f[4] = {0, 0, 0, 1};
  if (j.is_array() && j.size() == 3) {
    if (!ReadVector(j, f, 3, "rgb")) return false;
  } else if (j.is_object() && !j.contains("a")) {
    if (!ReadVector(j, f, 3, "rgb")) return false;
  } else if (!ReadVector(j, f, 4, "rgba")) {
    return false;
  }
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

void JsonFieldReader::Value(Color& v) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (!ReadColor(*current, v)) Error(fmt::format("expected a colour [r, g, b, a] or \"#RRGGBB\", found {}", current->dump()));
}

// A text must match a name exactly. A whole number is taken as it is, without checking that it
// belongs to a name.
void JsonFieldReader::Enum(int& v, const std::pair<int, const char*>* names, size_t nameCount) {
  if (current == &SkipMarker() || !ValuesOn()) return;
  if (current->is_string()) {
    const std::string s = current->get<std::string>();
    for (size_t i = 0; i < nameCount; ++i)
      if (s == names[i].second) {
        v = names[i].first;
        return;
      }
    std::string known;
    for (size_t i = 0; i < nameCount; ++i) known += (i ? ", " : "") + std::string(names[i].second);
    Error(nameCount ? fmt::format("'{}' is not one of {}", s, known) : fmt::format("'{}': this kind takes a number", s));
    return;
  }
  int n = 0;
  if (ReadInteger(*current, n)) v = n;
  else Error(fmt::format("expected a number or a name, found {}", current->dump()));
}

// Works in both passes: the value pass only checks the shape, and the reference pass asks the
// resolver. A null has a valid shape and still goes to the resolver.
void JsonFieldReader::Reference(ObjectId& target, const ReferenceKind& kind) {
  if (current == &SkipMarker()) return;
  const json& j = *current;
  if (ValuesOn()) {
    const bool shape = j.is_null() || j.is_string() || (j.is_object() && (j.contains("ref") || j.contains("$id")));
    if (!shape) Error(fmt::format("expected a reference {{\"ref\": \"path\"}}, found {}", j.dump()));
    return;
  }
  std::string error;
  // Assigned even when the resolver reports an error, so the target then holds whatever id came
  // back.
  target = resolve(j, kind, error);
  if (!error.empty()) Error(error);
}

void JsonFieldReader::Argument(CallArgument& v, const ReferenceKind& objectKind) {
  if (current == &SkipMarker()) return;
  const json& j = *current;
  using Kind = CallArgument::Kind;
  if (ValuesOn()) {
    // Starts from a fresh argument, so nothing from an earlier value remains beside the new kind.
    v = CallArgument{};
    if (j.is_null()) return;
    if (j.is_string()) {
      v.kind = Kind::Text;
      v.text = j.get<std::string>();
    } else if (j.is_boolean()) {
      v.kind = Kind::Bool;
      v.flag = j.get<bool>();
    } else if (j.is_number_integer() || j.is_number_unsigned()) {
      if (ReadInteger(j, v.whole)) {
        v.kind = Kind::Int;
      } else {
        v.invalid = true;
        Error(fmt::format("number {} is out of range", j.dump()));
      }
    } else if (j.is_number_float()) {
      v.kind = Kind::Float;
      v.number = j.get<double>();
    } else if (j.is_object() && (j.contains("ref") || j.contains("$id")) && j.size() == 1) {
      // Only the kind is set now; the reference pass needs it to know that there is an object to
      // resolve, so both passes must visit the same argument.
      v.kind = Kind::Object;
    } else {
      v.invalid = true;
      Error(fmt::format("an argument is a text, a number, true/false or {{\"ref\": \"path\"}}, found {}", j.dump()));
    }
    return;
  }
  if (v.kind != Kind::Object) return;
  std::string error;
  v.object = resolve(j, objectKind, error);
  if (!error.empty()) Error(error);
}

// --- writer ---

void JsonFieldWriter::Put(json value) {
  // The innermost open container decides: a list gets the value appended, an object gets it under
  // the latest field name. That is why the writer's element calls have nothing to do.
  json* top = stack.back();
  if (top->is_array()) top->push_back(std::move(value));
  else (*top)[names.back()] = std::move(value);
}

void JsonFieldWriter::Reference(ObjectId& target, const ReferenceKind&) {
  // An empty reference becomes null, which the reader's shape check accepts.
  if (!target) Put(nullptr);
  else Put(json{{"$id", json::array({target.index, target.serial})}});
}

void JsonFieldWriter::Argument(CallArgument& v, const ReferenceKind&) {
  switch (v.kind) {
    case CallArgument::Kind::None: Put(nullptr); break;
    case CallArgument::Kind::Text: Put(v.text); break;
    case CallArgument::Kind::Int: Put(v.whole); break;
    // Stored as a floating number even when whole, so reading the tree back gives Float again, not
    // Int.
    case CallArgument::Kind::Float: Put(v.number); break;
    case CallArgument::Kind::Bool: Put(v.flag); break;
    case CallArgument::Kind::Object: Put(json{{"$id", json::array({v.object.index, v.object.serial})}}); break;
  }
}

bool JsonFieldWriter::BeginField(const char* name) {
  names.emplace_back(name);
  return true;
}

void JsonFieldWriter::EndField() { names.pop_back(); }

size_t JsonFieldWriter::BeginArray(size_t current) {
  Put(json::array());
  json* top = stack.back();
  // Points at the list just stored inside its parent. The pointer stays good because the parent
  // gets no new entries until EndArray pops this one.
  stack.push_back(top->is_array() ? &top->back() : &(*top)[names.back()]);
  return current;
}

void JsonFieldWriter::EndArray() { stack.pop_back(); }

bool JsonFieldWriter::BeginRecord() {
  Put(json::object());
  json* top = stack.back();
  stack.push_back(top->is_array() ? &top->back() : &(*top)[names.back()]);
  // Field names inside the record stack on top of the record's own name.
  return true;
}

void JsonFieldWriter::EndRecord() { stack.pop_back(); }
