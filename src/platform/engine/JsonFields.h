#pragma once
// Designer fields to and from JSON: the reader fills a component (or record)
// from a content file's object, reporting unknown fields and wrong values;
// the writer turns fields into JSON (cloning, debugging).
//
// References are read in a second pass, once every object of the file exists:
// the first pass (references off) reads values and reports unknown fields, the
// second (references on) only resolves references through the resolver.

#include "platform/engine/Fields.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class JsonFieldReader : public FieldVisitor {
 public:
  // Turns a reference value from the file into an object id; "" error text
  // means resolved (or intentionally none).
  using Resolver = std::function<ObjectId(const nlohmann::json& value, const ReferenceKind& kind, std::string& error)>;
  using ErrorSink = std::function<void(const std::string& message)>;

  // `reserved` keys of the object (such as "type") are not fields and not unknown.
  JsonFieldReader(const nlohmann::json& object, ErrorSink errors, std::vector<std::string> reserved = {});
  // Second pass: only references, through `resolver`.
  void ResolveReferences(Resolver resolver) { resolve = std::move(resolver); }
  // After Describe: reports keys no field took.
  void ReportUnknownFields();

  void Value(bool& v) override;
  void Value(int32_t& v) override;
  void Value(int64_t& v) override;
  void Value(float& v) override;
  void Value(double& v) override;
  void Value(std::string& v) override;
  void Value(Vector2& v) override;
  void Value(Vector3& v) override;
  void Value(Quaternion& v) override;
  void Value(Color& v) override;
  void Enum(int& v, const std::pair<int, const char*>* names, size_t nameCount) override;
  void Reference(ObjectId& target, const ReferenceKind& kind) override;
  void Argument(CallArgument& v, const ReferenceKind& objectKind) override;

  bool BeginField(const char* name) override;
  void EndField() override;
  size_t BeginArray(size_t current) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndArray() override;
  bool BeginRecord() override;
  void EndRecord() override;

  // Reads a colour value: [r,g,b(,a)], {"r":..}, or "#RRGGBB(AA)".
  static bool ReadColor(const nlohmann::json& j, Color& out);
  static bool ReadVector(const nlohmann::json& j, float* out, int count, const char* names);

 private:
  struct Level {
    const nlohmann::json* node;     // the object or array being walked
    std::vector<std::string> used;  // keys taken (objects)
    std::string path;               // for messages: "upgrades[2]"
  };
  void Error(const std::string& what);
  bool ValuesOn() const { return !resolve; }
  const nlohmann::json& Current() const { return *current; }

  ErrorSink errors;
  Resolver resolve;
  std::vector<std::string> reserved;
  std::vector<Level> levels;
  const nlohmann::json* current = nullptr;  // the value of the field being visited
  std::vector<const nlohmann::json*> currentStack;
  std::vector<std::string> fieldStack;
};

class JsonFieldWriter : public FieldVisitor {
 public:
  nlohmann::json& Result() { return root; }

  void Value(bool& v) override { Put(v); }
  void Value(int32_t& v) override { Put(v); }
  void Value(int64_t& v) override { Put(v); }
  void Value(float& v) override { Put(v); }
  void Value(double& v) override { Put(v); }
  void Value(std::string& v) override { Put(v); }
  void Value(Vector2& v) override { Put(nlohmann::json::array({v.x, v.y})); }
  void Value(Vector3& v) override { Put(nlohmann::json::array({v.x, v.y, v.z})); }
  // Quaternions as four numbers, so a copy is exact.
  void Value(Quaternion& v) override { Put(nlohmann::json::array({v.x, v.y, v.z, v.w})); }
  void Value(Color& v) override { Put(nlohmann::json::array({v.r, v.g, v.b, v.a})); }
  void Enum(int& v, const std::pair<int, const char*>*, size_t) override { Put(v); }
  // {"$id": [index, serial]}: the exact object, for cloning.
  void Reference(ObjectId& target, const ReferenceKind&) override;
  void Argument(CallArgument& v, const ReferenceKind& objectKind) override;

  bool BeginField(const char* name) override;
  void EndField() override;
  size_t BeginArray(size_t current) override;
  void BeginElement(size_t) override {}
  void EndElement() override {}
  void EndArray() override;
  bool BeginRecord() override;
  void EndRecord() override;

 private:
  void Put(nlohmann::json value);
  nlohmann::json root = nlohmann::json::object();
  std::vector<nlohmann::json*> stack{&root};
  std::vector<std::string> names;
};
