/*
 * Loads, unloads and looks up the scenes held by the World. SceneManager turns its arguments into
 * a Request; Submit performs it at once between frames, or queues it during a frame until
 * RunPending. Perform does the real work in a fixed order: read the text, unload for a single
 * load, make the record, build the content, flush destroyed objects, and raise the events last.
 * The errors of the latest load and the build list are shared state, kept until Reset.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/ContentBuilder.h"
#include "platform/engine/ContentLoader.h"
#include "platform/engine/SceneLoading.h"
#include "platform/engine/World.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <optional>

namespace {
std::vector<SceneLoading::Request>& Queue() {
  static std::vector<SceneLoading::Request> queue;
  return queue;
}
// The optional tells "not read yet" from "read and empty", so a missing list is not looked for on
// each call.
std::optional<std::vector<std::string>>& CachedBuildList() {
  static std::optional<std::vector<std::string>> list;
  return list;
}

Scene ToScene(const SceneRecord& s) { return Scene{s.handle, s.name, s.buildIndex, s.path}; }

std::string ScenePath(std::string_view name) {
  return ContentLoader::DataDirectory() + "/scenes/" + std::string(name) + ".json";
}
}  // namespace

// --- Scene ---

bool Scene::IsValid() const { return handle != 0 && World::Get().FindScene(handle) != nullptr; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneRecord* s = World::Get().FindScene(handle))
    for (Transform* t : World::Get().RootsOf(s->handle))
      if (!t->gameObject->IsDestroyed()) out.push_back(t->gameObject);
  return out;
}

// Goes through the full list so that roots already marked destroyed are left out here too.
int Scene::RootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

// --- loading ---

std::vector<std::string>& SceneLoading::LastErrors() {
  static std::vector<std::string> errors;
  return errors;
}

const std::vector<std::string>& SceneLoading::BuildList() {
  auto& cached = CachedBuildList();
  if (cached) return *cached;
  // Filled before the read, so each early return below leaves an empty list cached until Reset.
  cached.emplace();
  std::string text;
  const std::string path = ContentLoader::DataDirectory() + "/scenes/build.json";
  if (!ContentLoader::ReadFile(path, text)) return *cached;
  // With exceptions off, malformed text comes back as a discarded value, which the next check
  // catches.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("Content: {}: expected {{\"scenes\": [\"name\", ...]}}", path);
    return *cached;
  }
  for (const auto& n : doc["scenes"]) {
    // A rejected entry takes no index: in ["Menu", 5, "Level"], Level gets index 1, not 2.
    if (n.is_string() && ContentNameIsSafe(n.get<std::string>())) cached->push_back(n.get<std::string>());
    else Log::Error("Content: {}: {} is not a scene name", path, n.dump());
  }
  return *cached;
}

std::vector<std::string> SceneLoading::Submit(Request request) {
  // A queued request returns no errors because nothing has run yet; they appear in LastErrors once
  // it is performed.
  if (World::Get().inFrame) {
    Queue().push_back(std::move(request));
    return {};
  }
  return Perform(request);
}

void SceneLoading::RunPending() {
  // Loads may ask for loads (a boot scene moving on at once): those wait for the next frame's end.
  std::vector<Request> batch;
  batch.swap(Queue());
  for (const Request& r : batch) Perform(r);
}

// Queued requests are dropped without being performed, and all listeners of the three events are
// removed.
void SceneLoading::Reset() {
  Queue().clear();
  CachedBuildList().reset();
  LastErrors().clear();
  SceneManager::sceneLoaded.Clear();
  SceneManager::sceneUnloaded.Clear();
  SceneManager::activeSceneChanged.Clear();
}

std::vector<std::string> SceneLoading::Perform(const Request& r) {
  World& w = World::Get();
  if (r.kind == Request::Kind::Unload) {
    SceneRecord* s = w.FindSceneByName(r.name);
    // The scene was there when the unload was asked for, but it may have gone while the request
    // sat in the queue.
    if (!s) return {};
    // Taken while the record still exists, since the event is raised after its removal.
    const Scene gone = ToScene(*s);
    w.DestroySceneObjects(gone.handle);
    w.RemoveScene(gone.handle);
    SceneManager::sceneUnloaded.Raise(gone);
    return {};
  }

  std::string text = r.text;
  // Read before anything is unloaded, so an unreadable file leaves the current scenes as they
  // were.
  if (r.kind == Request::Kind::LoadFile && !ContentLoader::ReadFile(r.path, text)) {
    std::string line = fmt::format("{}: (file): cannot be read", r.path);
    Log::Error("Content: {}", line);
    LastErrors() = {line};
    return LastErrors();
  }

  // Remembered now because the unloads below may remove the active scene, and the change event
  // needs the old one.
  const Scene before = w.FindScene(w.activeScene) ? ToScene(*w.FindScene(w.activeScene)) : Scene{};
  if (r.mode == LoadSceneMode::Single) {
    // Everything not kept by DontDestroyOnLoad goes first.
    std::vector<int> handles;
    for (auto& s : w.scenes)
      if (s->handle != World::kPersistentScene) handles.push_back(s->handle);
    // Works from collected handles, as removing scenes changes the list. Each is looked up again
    // because a sceneUnloaded listener may have removed it already.
    for (int h : handles) {
      SceneRecord* s = w.FindScene(h);
      if (!s) continue;
      const Scene gone = ToScene(*s);
      w.DestroySceneObjects(h);
      w.RemoveScene(h);
      SceneManager::sceneUnloaded.Raise(gone);
    }
  }
  SceneRecord& record = w.NewScene(r.name, r.buildIndex, r.path);
  // Kept by value: code run during the build may add or remove scenes, so the record is not relied
  // on afterwards.
  const int handle = record.handle;
  // Set before the build, so objects created in it already find the right active scene. An
  // additive load takes over only when no scene is active.
  if (r.mode == LoadSceneMode::Single || w.FindScene(w.activeScene) == nullptr) w.activeScene = handle;

  LoadResult result = ContentLoader::BuildScene(text, r.path.empty() ? fmt::format("scene '{}'", r.name) : r.path, handle);
  // Content errors do not undo the load; the scene stays and its events are still raised.
  LastErrors() = result.errors;
  // Copies that destroyed themselves in Awake go before anyone hears of the scene.
  w.FlushDestroyQueue();

  // The scene may have been removed while it was being built or flushed, and then no event is
  // raised for it.
  SceneRecord* loaded = w.FindScene(handle);
  if (!loaded) return LastErrors();
  const Scene scene = ToScene(*loaded);
  // Listeners hear of the new active scene before they hear that it has loaded.
  if (w.activeScene == handle && !(before == scene)) SceneManager::activeSceneChanged.Raise(before, scene);
  SceneManager::sceneLoaded.Raise(scene, r.mode);
  return LastErrors();
}

// --- SceneManager ---

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  // Checked first because the name becomes part of a file path.
  if (!ContentNameIsSafe(name)) {
    Log::Error("SceneManager: '{}' is not a scene name", name);
    return false;
  }
  const std::string path = ScenePath(name);
  if (!std::filesystem::is_regular_file(path)) {
    Log::Error("SceneManager: no scene '{}' ({} is missing)", name, path);
    return false;
  }
  SceneLoading::Request r;
  r.kind = SceneLoading::Request::Kind::LoadFile;
  r.name = std::string(name);
  r.path = path;
  r.buildIndex = BuildIndexOf(name);
  r.mode = mode;
  SceneLoading::Submit(std::move(r));
  // True means the load was accepted. It may still be queued, or may have met content errors,
  // which LastLoadErrors holds after it runs.
  return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string name = SceneNameAt(buildIndex);
  // SceneNameAt returns an empty name for an index outside the list.
  if (name.empty()) {
    Log::Error("SceneManager: no scene at build index {} (the list has {})", buildIndex, SceneCountInBuildSettings());
    return false;
  }
  return LoadScene(name, mode);
}

std::vector<std::string> SceneManager::LoadSceneFromFile(const std::string& path, LoadSceneMode mode) {
  SceneLoading::Request r;
  r.kind = SceneLoading::Request::Kind::LoadFile;
  // The scene is named after the file without folder or extension: "levels/Intro.json" becomes
  // "Intro".
  r.name = std::filesystem::path(path).stem().string();
  r.path = path;
  r.buildIndex = BuildIndexOf(r.name);
  r.mode = mode;
  return SceneLoading::Submit(std::move(r));
}

std::vector<std::string> SceneManager::LoadSceneFromText(std::string_view json, std::string_view sceneName,
                                                         LoadSceneMode mode) {
  SceneLoading::Request r;
  r.kind = SceneLoading::Request::Kind::LoadText;
  r.name = std::string(sceneName);
  // The path stays empty, so Perform labels content errors with the scene name instead.
  r.text = std::string(json);
  r.buildIndex = BuildIndexOf(sceneName);
  r.mode = mode;
  return SceneLoading::Submit(std::move(r));
}

bool SceneManager::UnloadScene(std::string_view name) {
  // Tested now so the caller learns at once of an unknown name, even if the unload itself has to
  // wait.
  if (!World::Get().FindSceneByName(name)) return false;
  SceneLoading::Request r;
  r.kind = SceneLoading::Request::Kind::Unload;
  r.name = std::string(name);
  SceneLoading::Submit(std::move(r));
  return true;
}

const std::vector<std::string>& SceneManager::LastLoadErrors() { return SceneLoading::LastErrors(); }

Scene SceneManager::GetActiveScene() {
  World& w = World::Get();
  if (SceneRecord* s = w.FindScene(w.activeScene)) return ToScene(*s);
  return {};
}

bool SceneManager::SetActiveScene(const Scene& scene) {
  World& w = World::Get();
  SceneRecord* s = w.FindScene(scene.handle);
  // The scene that holds kept objects cannot be made active.
  if (!s || s->handle == World::kPersistentScene) return false;
  // Read before the assignment, or old and new would be the same and the event would never be
  // raised.
  const Scene before = GetActiveScene();
  w.activeScene = s->handle;
  if (!(before == scene)) activeSceneChanged.Raise(before, ToScene(*s));
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  if (SceneRecord* s = World::Get().FindSceneByName(name)) return ToScene(*s);
  return {};
}

int SceneManager::SceneCount() {
  int n = 0;
  for (auto& s : World::Get().scenes) n += s->handle != World::kPersistentScene ? 1 : 0;
  return n;
}

Scene SceneManager::GetSceneAt(int index) {
  int n = 0;
  for (auto& s : World::Get().scenes) {
    if (s->handle == World::kPersistentScene) continue;
    // Indexes skip the persistent scene: with persistent, A and B in the list, index 1 is B. An
    // index out of range gives an empty Scene.
    if (n++ == index) return ToScene(*s);
  }
  return {};
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(SceneLoading::BuildList().size()); }

int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = SceneLoading::BuildList();
  // A name listed twice gets its first index; one that is not listed gets -1.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::SceneNameAt(int buildIndex) {
  const auto& list = SceneLoading::BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(buildIndex)];
}
