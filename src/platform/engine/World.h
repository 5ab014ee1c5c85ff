#pragma once
// The state behind the engine: every game object, the scenes, the per-frame
// lists of components, the Start and destroy queues, and the order of the
// lifecycle calls. Game code never sees it; the public classes forward here.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;

struct SceneRecord {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  std::string path;
  // Root objects in order. A destroyed root leaves a hole (nullptr) that the next read
  // through World::RootsOf closes, so destroying many roots is linear, not quadratic.
  std::vector<Transform*> roots;
  size_t rootHoles = 0;
};

class World {
 public:
  static World& Get();
  // Throws the world away (after Engine::Shutdown has destroyed its objects).
  static void Discard();

  // --- objects ---
  GameObject* NewObject(std::string name, Transform* parent, bool building);
  // Runs Awake / OnEnable on a freshly built branch once it is complete.
  void FinishBuilding(GameObject* root);
  std::vector<GameObject*>& Objects() { return objectPtrs; }

  // --- lifecycle ---
  // The object's active-in-hierarchy state changed to `active`: call the
  // branch's OnEnable (with Awake first when needed) or OnDisable.
  void ActivateBranch(GameObject* object);
  void DeactivateBranch(GameObject* object);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void AwakeAndEnable(Component* c);

  // --- destroying ---
  void MarkDestroy(Object* object, float delaySeconds);
  void DestroyNow(Object* object);
  // Flushes the destroy queue (and delayed destroys that fell due).
  void FlushDestroyQueue();
  void DontDestroyOnLoad(GameObject* object);

  // --- scenes ---
  SceneRecord* FindScene(int handle);
  SceneRecord* FindSceneByName(std::string_view name);
  SceneRecord& NewScene(std::string name, int buildIndex, std::string path);
  SceneRecord& ActiveScene();  // made when none is loaded
  int activeScene = 0;
  std::vector<std::unique_ptr<SceneRecord>> scenes;
  static constexpr int kPersistentScene = -1;
  SceneRecord& PersistentScene();
  // Moves a root object into another scene's root list.
  void MoveRoot(Transform* root, int fromScene, int toScene);
  // The scene's roots in order, without holes.
  std::vector<Transform*>& RootsOf(int sceneHandle);
  void AddRoot(int sceneHandle, Transform* root);
  void RemoveRoot(int sceneHandle, Transform* root);
  // Destroys the objects of one scene now (unload / single load).
  void DestroySceneObjects(int sceneHandle);
  void RemoveScene(int sceneHandle);

  // --- frame ---
  void RunFrame(double unscaledSeconds);
  bool inFrame = false;

  // --- per-frame lists ---
  enum ListKind { kUpdateList = 0, kLateList = 1, kFixedList = 2 };
  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void UnqueueStart(Component* c);

  // Shutdown: destroys every object of every scene now.
  void DestroyEverything();

 private:
  void RunStarts();
  void RunList(ListKind kind);
  void CompactList(ListKind kind);
  void CompactObjects();
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* c, bool removeFromObject);
  void MarkBranch(GameObject* object);
  void FixedSteps();

  std::vector<std::unique_ptr<GameObject>> objects;  // creation order; empty where destroyed
  std::vector<GameObject*> objectPtrs;               // the same, raw, for look-ups
  bool objectsDirty = false;

  std::vector<Component*> lists[3];
  bool listDirty[3] = {false, false, false};
  std::vector<Component*> startQueue;

  struct DelayedDestroy {
    ObjectId id;
    double due;
  };
  std::vector<ObjectId> destroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  int nextSceneHandle = 1;
};
