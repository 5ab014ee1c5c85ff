/*
 * Turns JSON object nodes into game objects in two passes. The first pass makes each object or
 * places a template, applies its keys, attaches its components and goes down into its children,
 * queueing each component in the pending list. The second pass, ResolveReferences, walks that list
 * once everything exists, so a reference may name an object built later. The list keeps raw
 * pointers into the JSON, so the scene document and the process-wide template cache must both stay
 * untouched between the passes. Content mistakes are logged and collected, and building goes on
 * with what remains.
 */
#include "platform/engine/ContentBuilder.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <cxxabi.h>
#include <cstdlib>

#include <map>
#include <memory>

using nlohmann::json;

namespace {
constexpr int kMaxTemplateDepth = 16;  // templates placing templates; deeper means a loop

// ApplyObjectKeys reports a key that is not listed here, so a new key must be added both here and
// there.
const char* const kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                   "scale", "components", "children", "template"};

struct TemplateCache {
  struct Entry {
    // Null when the text could not be read or parsed; error then holds the reason. Pending entries
    // point into this document.
    std::unique_ptr<json> doc;
    std::string error;
    std::string file;
  };
  std::map<std::string, Entry, std::less<>> files;
  // Raw text by name, parsed only when Template first asks for it.
  std::map<std::string, std::string, std::less<>> defined;
};
TemplateCache& Cache() {
  static TemplateCache cache;
  return cache;
}

// Content names become file names: keep them to plain names.
bool SafeContentName(std::string_view name) {
  // The allowed characters leave out both slashes, so a name cannot add a folder level; "." and
  // ".." are refused as whole names because they mean folders. "Car (1)" passes, "cars/red" and an
  // empty name do not.
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == ' ' || c == '.' || c == '(' || c == ')';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

bool ContentNameIsSafe(std::string_view name) { return SafeContentName(name); }

namespace {
// The demangler allocates its result with malloc, so it is released with free, which also accepts
// null. When demangling fails the raw name is returned, so a message still has something to show.
std::string ReadableTypeName(const char* mangled) {
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return out;
}
}  // namespace

// The error list is held by reference: it belongs to the caller, must outlive the builder, and is
// shared with the nested builders made for placed templates.
ContentBuilder::ContentBuilder(std::string file_, std::vector<std::string>& errors_, int depth_)
    : file(std::move(file_)), errors(errors_), depth(depth_) {}

void ContentBuilder::Fail(const std::string& objectPath, const std::string& what) {
  std::string line = fmt::format("{}: {}: {}", file, objectPath.empty() ? std::string("(file)") : objectPath, what);
  Log::Error("Content: {}", line);
  errors.push_back(std::move(line));
}

// Failures are cached as well as documents, so a template file that was missing once is not looked
// for again until Define replaces that name or Forget clears the cache. The returned pointer
// belongs to the cache and ends with the same calls.
const json* ContentBuilder::Template(std::string_view name, std::string& error, std::string& fileOut) {
  TemplateCache& cache = Cache();
  auto found = cache.files.find(name);
  if (found == cache.files.end()) {
    TemplateCache::Entry entry;
    std::string text;
    bool have = false;
    // Defined texts come before the name check, so a defined name may hold characters that a file
    // name may not.
    if (auto d = cache.defined.find(name); d != cache.defined.end()) {
      entry.file = fmt::format("template '{}'", name);
      text = d->second;
      have = true;
    } else if (!SafeContentName(name)) {
      entry.error = fmt::format("'{}' is not a valid template name", name);
    } else {
      entry.file = ContentLoader::DataDirectory() + "/templates/" + std::string(name) + ".json";
      have = ContentLoader::ReadFile(entry.file, text);
      if (!have) entry.error = fmt::format("no template '{}' ({} cannot be read)", name, entry.file);
    }
    if (have) {
      // With exceptions off, bad JSON comes back as a discarded value, which the next line turns
      // into an error.
      auto doc = std::make_unique<json>(json::parse(text, nullptr, false));
      if (doc->is_discarded()) entry.error = fmt::format("{}: not valid JSON", entry.file);
      else if (!doc->is_object()) entry.error = fmt::format("{}: a template is one object", entry.file);
      else entry.doc = std::move(doc);
    }
    found = cache.files.emplace(std::string(name), std::move(entry)).first;
  }
  error = found->second.error;
  fileOut = found->second.file;
  return found->second.doc.get();
}

GameObject* ContentBuilder::BuildObject(const json& node, Transform* parent, const std::string& parentPath) {
  if (!node.is_object()) {
    Fail(parentPath, fmt::format("an object must be a JSON object, found {}", node.dump()));
    return nullptr;
  }
  std::string name = node.value("name", std::string());
  if (!node.contains("name") || !node["name"].is_string()) name = "";
  GameObject* go = nullptr;
  std::string path;

  if (auto t = node.find("template"); t != node.end()) {
    // A template placed here: built with its own relative paths, then the
    // keys of this node override and extend it.
    const std::string tname = t->is_string() ? t->get<std::string>() : std::string();
    // The template's name stands in for a missing object name: under "Race", an unnamed node
    // placing "Car" is reported as "Race/Car".
    path = parentPath.empty() ? (name.empty() ? tname : name) : parentPath + "/" + (name.empty() ? tname : name);
    // A scene's builder starts at depth 0 and each placed template adds one, so builders at depths
    // 0 to 15 may place a template and one at 16 fails. This ends a template that places itself.
    if (depth >= kMaxTemplateDepth) {
      Fail(path, fmt::format("template '{}' nests too deep (a template that places itself?)", tname));
      return nullptr;
    }
    std::string error, tfile;
    const json* doc = Template(tname, error, tfile);
    if (!doc) {
      Fail(path, error);
      return nullptr;
    }
    ContentBuilder inner(tfile, errors, depth + 1);
    go = inner.BuildObject(*doc, parent, "");
    if (!go) return nullptr;
    // The placed template's references resolve with this file's, at its end: a
    // "/Scene/..." path may name an object built after the template.
    for (Pending& q : inner.pending) {
      // A null root marks the inner builder's own components. Entries from templates nested deeper
      // were given their root and file one level down and must keep them, or their relative paths
      // would start at the wrong object.
      if (q.root == nullptr) {
        q.root = go;
        q.file = tfile;
      }
      pending.push_back(std::move(q));
    }
    inner.pending.clear();
    // Components and children listed on the placing node are queued in this builder, not the inner
    // one, so their relative paths start from this file and not from the template's root.
    ApplyObjectKeys(go, node, path, true);
  } else {
    if (name.empty()) name = "GameObject";
    path = parentPath.empty() ? name : parentPath + "/" + name;
    go = World::Get().NewObject(name, parent, true);
    ApplyObjectKeys(go, node, path, false);
  }
  return go;
}

// Bad or unknown keys are reported and skipped while the others still apply. A key that is absent
// or bad leaves the object's current value, which for a placed template is the one the template
// gave.
void ContentBuilder::ApplyObjectKeys(GameObject* go, const json& node, const std::string& path, bool fromTemplate) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
      Fail(path, fmt::format("unknown object key '{}'", it.key()));
  }
  if (fromTemplate)
    if (auto n = node.find("name"); n != node.end() && n->is_string()) go->name = n->get<std::string>();
  if (auto n = node.find("name"); n != node.end() && !n->is_string()) Fail(path, "'name' must be a text");
  if (auto t = node.find("tag"); t != node.end()) {
    if (t->is_string()) go->tag = t->get<std::string>();
    else Fail(path, "'tag' must be a text");
  }
  if (auto l = node.find("layer"); l != node.end()) {
    // The range is tested on 64 bits before narrowing to int; 4294967296 cut to 32 bits would
    // otherwise pass as layer 0.
    if (l->is_number_integer() && l->get<int64_t>() >= 0 && l->get<int64_t>() < LayerMask::kLayerCount) {
      go->layer = l->get<int>();
    } else if (l->is_string() && LayerMask::NameToLayer(l->get<std::string>()) >= 0) {
      go->layer = LayerMask::NameToLayer(l->get<std::string>());
    } else {
      Fail(path, fmt::format("'layer' {} is neither a layer number 0..31 nor a layer name", l->dump()));
    }
  }
  if (auto a = node.find("active"); a != node.end()) {
    if (a->is_boolean()) go->SetActive(a->get<bool>());
    else Fail(path, "'active' must be true or false");
  }
  Transform* t = go->transform;
  float f[3];
  if (auto p = node.find("position"); p != node.end()) {
    if (JsonFieldReader::ReadVector(*p, f, 3, "xyz")) t->SetLocalPosition({f[0], f[1], f[2]});
    else Fail(path, fmt::format("'position' must be [x, y, z], found {}", p->dump()));
  }
  if (auto r = node.find("rotation"); r != node.end()) {
    if (JsonFieldReader::ReadVector(*r, f, 3, "xyz")) t->SetLocalRotation(Quaternion::Euler(f[0], f[1], f[2]));
    else Fail(path, fmt::format("'rotation' must be Euler degrees [x, y, z], found {}", r->dump()));
  }
  if (auto s = node.find("scale"); s != node.end()) {
    if (JsonFieldReader::ReadVector(*s, f, 3, "xyz")) t->SetLocalScale({f[0], f[1], f[2]});
    else Fail(path, fmt::format("'scale' must be [x, y, z], found {}", s->dump()));
  }
  if (auto cs = node.find("components"); cs != node.end()) {
    if (!cs->is_array()) Fail(path, "'components' must be a list");
    else
      for (const json& c : *cs) AddComponent(go, c, path);
  }
  if (auto ch = node.find("children"); ch != node.end()) {
    if (!ch->is_array()) Fail(path, "'children' must be a list");
    else
      for (const json& c : *ch) BuildObject(c, t, path);
  }
}

// Must not run while a builder still has unresolved components from a template, since their nodes
// live in these documents.
void ContentBuilder::Forget() { Cache().files.clear(); Cache().defined.clear(); }

void ContentBuilder::Define(std::string name, std::string text) {
  // Drops the earlier parse, or an earlier cached failure, so the next Template call sees the new
  // text.
  Cache().files.erase(name);
  Cache().defined[std::move(name)] = std::move(text);
}

void ContentBuilder::AddComponent(GameObject* go, const json& node, const std::string& path) {
  if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
    Fail(path, fmt::format("a component needs {{\"type\": \"Name\", ...}}, found {}", node.dump()));
    return;
  }
  const std::string type = node["type"].get<std::string>();
  const ComponentType* info = ComponentRegistry::Find(type);
  // A registered type without a default constructor has no create function and is reported as
  // unknown too.
  if (!info || !info->create) {
    Fail(path, fmt::format("unknown component '{}'", type));
    return;
  }
  Component* c = nullptr;
  // The object already has its Transform, so the fields are written to that one. Other types
  // attach a new component each time, even when a placed template already brought one of the same
  // type.
  if (type == "Transform") {
    c = go->transform;
  } else {
    c = go->AttachComponent(info->create(), info->callbacks);
  }
  if (auto e = node.find("enabled"); e != node.end()) {
    if (e->is_boolean()) c->SetEnabled(e->get<bool>());
    else Fail(path, fmt::format("{}: 'enabled' must be true or false", type));
  }
  JsonFieldReader reader(node, [&](const std::string& m) { Fail(path, fmt::format("{}: {}", type, m)); },
                         {"type", "enabled"});
  c->Describe(reader);
  reader.ReportUnknownFields();
  // Stores the node's address, not a copy; the second pass reads the same JSON again.
  pending.push_back(Pending{c, &node, path});
}

// Picks the starting point from the path and the builder: a leading '/' searches all loaded
// scenes, a template searches below its root, and a scene file searches its own roots.
GameObject* ContentBuilder::ResolvePath(const std::string& pathText, GameObject* root, std::string& error) const {
  if (pathText.empty()) return nullptr;
  if (pathText.front() == '/') {
    // From the roots of every loaded scene, hidden objects included.
    std::string_view rest(pathText);
    rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    std::string_view first = rest.substr(0, slash);
    std::string_view below = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    for (auto& scene : World::Get().scenes)
      for (Transform* root : World::Get().RootsOf(scene->handle)) {
        // Several roots may share a name. For "/Race/Cars/Red" each root named "Race" is tried
        // until one has "Cars/Red" below it.
        if (root->gameObject->name != first || root->gameObject->IsDestroyed()) continue;
        Transform* t = below.empty() ? root : root->Find(below);
        if (t) return t->gameObject;
      }
    error = fmt::format("no object at '{}'", pathText);
    return nullptr;
  }
  // Template paths leave out the root's own name: "Wheels/Left" starts below the root, and "." is
  // the root itself. In a scene file the first part names a root instead.
  if (GameObject* base = root != nullptr ? root : templateRoot) {
    if (pathText == ".") return base;
    if (Transform* t = base->transform->Find(pathText)) return t->gameObject;
    error = fmt::format("no object '{}' in the template", pathText);
    return nullptr;
  }
  const size_t slash = pathText.find('/');
  std::string_view first = std::string_view(pathText).substr(0, slash);
  std::string_view below = slash == std::string::npos ? std::string_view() : std::string_view(pathText).substr(slash + 1);
  for (GameObject* root : fileRoots) {
    if (root->name != first) continue;
    Transform* t = below.empty() ? root->transform : root->transform->Find(below);
    if (t) return t->gameObject;
  }
  error = fmt::format("no object '{}' in the file", pathText);
  return nullptr;
}

void ContentBuilder::ResolveReferences() {
  // A placed template's messages name the template's own file.
  const auto fail = [this](const Pending& p, const std::string& what) {
    if (p.file.empty()) {
      Fail(p.objectPath, what);
      return;
    }
    std::string line = fmt::format("{}: {}: {}", p.file, p.objectPath.empty() ? std::string("(file)") : p.objectPath, what);
    Log::Error("Content: {}", line);
    errors.push_back(std::move(line));
  };
  for (const Pending& p : pending) {
    if (!ObjectTable::Lookup(p.component->Id())) continue;
    const std::string type(p.component->TypeName());
    JsonFieldReader reader(*p.node, [&](const std::string& m) { fail(p, fmt::format("{}: {}", type, m)); },
                           {"type", "enabled"});
    // An empty id with no error text means the content asked for no object: null, {"ref": null}
    // and an empty path all do. With error text set, the reference failed.
    reader.ResolveReferences([this, &p](const json& v, const ReferenceKind& kind, std::string& error) -> ObjectId {
      if (v.is_null()) return {};
      std::string pathText;
      if (v.is_string()) pathText = v.get<std::string>();
      else if (v.is_object() && v.contains("ref") && v["ref"].is_string()) pathText = v["ref"].get<std::string>();
      else if (v.is_object() && v.contains("ref") && v["ref"].is_null()) return {};
      else {
        error = fmt::format("a reference must be {{\"ref\": \"path\"}}, found {}", v.dump());
        return {};
      }
      if (pathText.empty()) return {};
      GameObject* target = ResolvePath(pathText, p.root, error);
      if (!target) return {};
      Object* o = kind.resolve(target);
      if (!o) {
        error = fmt::format("object '{}' has no {}", pathText, ReadableTypeName(kind.typeName));
        return {};
      }
      return o->Id();
    });
    // Describe runs a second time on the same component, now with the resolver in place, so it
    // must list the same fields on both runs.
    p.component->Describe(reader);
  }
  // Checks see the whole file's references (a call's target may sit later in the file).
  for (const Pending& p : pending) {
    if (!ObjectTable::Lookup(p.component->Id())) continue;
    const std::string type(p.component->TypeName());
    p.component->CheckContent([&](const std::string& m) { fail(p, fmt::format("{}: {}", type, m)); });
  }
  pending.clear();
}
