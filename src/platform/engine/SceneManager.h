#pragma once
// Scenes: the game's levels and menus, built from data/scenes/<name>.json.
// The build list (data/scenes/build.json: {"scenes": ["boot", "menu", ...]})
// gives each scene its build index.
//
// A load asked for during a frame happens at the end of that frame, after the
// destroy queue; one asked for between frames (tests, the app's boot) happens
// at once. A single load first destroys every object of the loaded scenes that
// is not kept by DontDestroyOnLoad, then builds the new scene: every Awake and
// OnEnable runs, then sceneLoaded is raised, and Start follows in the next frame.

#include "platform/engine/Event.h"

#include <string>
#include <string_view>
#include <vector>

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A loaded scene, as a value; a Scene for a scene that was unloaded reads !IsValid().
struct Scene {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::string path;  // the file it came from ("" when built from text)

  bool IsValid() const;
  bool IsLoaded() const { return IsValid(); }
  // The root objects in their order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int RootCount() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

class SceneManager {
 public:
  // --- loading ---
  // False (logged) when no such scene exists; the current scenes stay.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // For tests: a scene from a file path or from JSON text, loaded at once.
  // Returns the content errors (empty when all went well).
  static std::vector<std::string> LoadSceneFromFile(const std::string& path,
                                                    LoadSceneMode mode = LoadSceneMode::Single);
  static std::vector<std::string> LoadSceneFromText(std::string_view json, std::string_view sceneName,
                                                    LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects at once (between frames) or at the end of the frame.
  static bool UnloadScene(std::string_view name);
  // The content errors of the last scene built.
  static const std::vector<std::string>& LastLoadErrors();

  // --- the loaded scenes ---
  // New objects go to the active scene: the last one loaded in Single mode,
  // unless SetActiveScene chose another.
  static Scene GetActiveScene();
  static bool SetActiveScene(const Scene& scene);
  static Scene GetSceneByName(std::string_view name);
  static int SceneCount();  // loaded scenes, the DontDestroyOnLoad one excluded
  static Scene GetSceneAt(int index);

  // --- the build list ---
  static int SceneCountInBuildSettings();
  // -1 when the scene is not in the list.
  static int BuildIndexOf(std::string_view name);
  // "" when out of range.
  static std::string SceneNameAt(int buildIndex);

  // --- notifications ---
  static inline Event<Scene, LoadSceneMode> sceneLoaded;
  static inline Event<Scene> sceneUnloaded;
  static inline Event<Scene, Scene> activeSceneChanged;  // previous, next
};
