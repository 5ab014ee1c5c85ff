/*
 * Finds and reads content files and turns templates and scenes into finished objects by way of
 * ContentBuilder. Both ways of building keep one order: build the whole tree, resolve its
 * references, then call FinishBuilding, so Awake runs with references already filled. Errors are
 * gathered for the caller, and a faulty part does not stop the rest.
 */
#include "platform/engine/ContentLoader.h"

#include "platform/engine/ContentBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/local_file.h"
#include "platform/log.h"

#include <fmt/format.h>


using nlohmann::json;

namespace {
std::string& DataDirOverride() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string ContentLoader::DataDirectory() {
  return DataDirOverride().empty() ? std::string(DUSTLINE_DATA_DIR) : DataDirOverride();
}

void ContentLoader::SetDataDirectory(std::string directory) {
  DataDirOverride() = std::move(directory);
  // Cached templates came from the old folder. This also drops templates given through
  // DefineTemplate, so define those after setting the folder.
  ContentBuilder::Forget();
}

bool ContentLoader::ReadFile(const std::string& path, std::string& out) {
  LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) {
    // A missing file is left to the caller to report; other failures are logged here with their
    // reason.
    if (file.error != LocalFile::Error::Missing) Log::Error("Content: {} is {}", path, file.Why());
    return false;
  }
  out = std::move(*file.bytes);
  return true;
}

void ContentLoader::DefineTemplate(std::string name, std::string jsonText) {
  ContentBuilder::Define(std::move(name), std::move(jsonText));
}

// Loads and parses the template into the cache, so one that exists but is not a valid JSON object
// counts as absent.
bool ContentLoader::TemplateExists(std::string_view name) {
  std::string error, file;
  return ContentBuilder::Template(name, error, file) != nullptr;
}

void ContentLoader::Reset() { ContentBuilder::Forget(); }

GameObject* ContentLoader::InstantiateTemplate(std::string_view name, const Vector3* position,
                                               const Quaternion* rotation, Transform* parent,
                                               std::vector<std::string>* errorsOut) {
  std::vector<std::string> localErrors;
  std::vector<std::string>& errors = errorsOut ? *errorsOut : localErrors;
  std::string error, file;
  const json* doc = ContentBuilder::Template(name, error, file);
  if (!doc) {
    Log::Error("Content: cannot make '{}': {}", name, error);
    errors.push_back(error);
    return nullptr;
  }
  // Depth starts at 1 because this template is itself the first level, leaving 15 more to nest.
  ContentBuilder builder(file, errors, 1);
  GameObject* root = builder.BuildObject(*doc, parent, "");
  if (!root) return nullptr;
  // An instance is named after its template, as the game's keys expect ("<car>(Clone)").
  root->name += "(Clone)";
  // Must come before resolving: without a root, relative paths would be looked up among file
  // roots, and this builder has none.
  builder.SetTemplateRoot(root);
  builder.ResolveReferences();
  // Replaces the placement from the template's own keys, and comes before FinishBuilding so Awake
  // sees the final one.
  if (position) root->transform->SetPosition(*position);
  if (rotation) root->transform->SetRotation(*rotation);
  World::Get().FinishBuilding(root);
  return root;
}

LoadResult ContentLoader::BuildScene(std::string_view text, const std::string& fileLabel, int sceneHandle) {
  LoadResult result;
  auto fail = [&](const std::string& what) {
    std::string line = fmt::format("{}: (file): {}", fileLabel, what);
    Log::Error("Content: {}", line);
    result.errors.push_back(std::move(line));
  };
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    fail("not valid JSON");
    return result;
  }
  if (!doc.is_object()) {
    fail("a scene file is an object {\"name\": ..., \"objects\": [...]}");
    return result;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "name" && it.key() != "objects") fail(fmt::format("unknown scene key '{}'", it.key()));
  auto objects = doc.find("objects");
  // A scene without "objects" is an empty scene, not an error.
  if (objects == doc.end()) return result;
  if (!objects->is_array()) {
    fail("'objects' must be a list");
    return result;
  }
  World& w = World::Get();
  const int previousActive = w.activeScene;
  w.activeScene = sceneHandle;  // new roots go to this scene
  ContentBuilder builder(fileLabel, result.errors, 0);
  for (const json& node : *objects) {
    if (GameObject* go = builder.BuildObject(node, nullptr, "")) {
      builder.AddFileRoot(go);
      result.roots.push_back(go);
    }
  }
  // Runs after the loop so that every file root is known, and while doc is alive, because the
  // builder points into it.
  builder.ResolveReferences();
  // Put back before Awake runs, so the scene being built is active only while its own objects are
  // made.
  w.activeScene = previousActive;
  // Every Awake and OnEnable of the file, in file order; Start comes in the next frame.
  for (GameObject* root : result.roots)
    if (ObjectTable::Lookup(root->Id())) w.FinishBuilding(root);
  return result;
}
