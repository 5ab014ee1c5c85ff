/*
 * Creates, enables, starts, updates and destroys game objects and their components, all held by
 * one World made on first use. A new object is wired into a parent or a scene's root list; its
 * components are awoken and enabled, then wait in the start queue until RunStarts calls Start and
 * puts them on the per-frame lists. MarkDestroy marks a branch at once and leaves the closing
 * callbacks and the freeing to FlushDestroyQueue, while DestroyNow does both immediately. Lists
 * that callbacks may change while they are walked get null holes instead of erasures and are
 * compacted later, with the stored slot indices kept in step.
 */
#include "platform/engine/World.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Schedulers.h"
#include "platform/engine/Time.h"
#include "platform/log.h"

#include <algorithm>
#include <span>

namespace {
std::unique_ptr<World>& WorldInstance() {
  static std::unique_ptr<World> world;
  return world;
}
}  // namespace

World& World::Get() {
  auto& w = WorldInstance();
  if (!w) w = std::make_unique<World>();
  return *w;
}

void World::Discard() { WorldInstance().reset(); }

namespace engine_detail {
// A view into the live vector: entries are null where an object was destroyed since the last
// compaction, and creating an object may invalidate it.
std::span<GameObject* const> AllGameObjects() {
  auto& v = World::Get().Objects();
  return {v.data(), v.size()};
}
}  // namespace engine_detail

// --- objects ---

GameObject* World::NewObject(std::string name, Transform* parent, bool building) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->worldSlot = static_cast<int32_t>(objects.size());
  // ActivateBranch passes over children with this flag, so a half-built branch under an active
  // parent gets no Awake until FinishBuilding clears it.
  go->building = building;
  objects.push_back(std::move(owned));
  objectPtrs.push_back(go);
  if (parent) {
    // Read from the root, not the parent, because MoveRoot updates the handle of the root alone.
    go->sceneHandle = parent->Root()->gameObject->sceneHandle;
    go->transform->parent = parent;
    parent->children.push_back(go->transform);
  } else {
    SceneRecord& scene = ActiveScene();
    go->sceneHandle = scene.handle;
    AddRoot(scene.handle, go->transform);
  }
  return go;
}

void World::FinishBuilding(GameObject* root) {
  // Clear the flag on the whole branch first, so Awake code sees a finished object.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->building = false;
    for (Transform* c : g->transform->children) stack.push_back(c->gameObject);
  }
  if (root->ActiveInHierarchy() && !root->destroyMarked) ActivateBranch(root);
}

// --- lifecycle ---

void World::AwakeAndEnable(Component* c) {
  GameObject* go = c->gameObject;
  if (c->destroyMarked || go->destroyMarked) return;
  if (!c->awoken) {
    // Set before the call, so that Awake code which leads back here cannot run Awake twice.
    c->awoken = true;
    c->Awake();
  }
  if (c->enabledFlag && !c->enabledCalled && !c->destroyMarked && go->ActiveInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  if (c->enabledCalled) return;
  // Set before the callback, so a DisableComponent made inside OnEnable runs OnDisable and clears
  // it, and the test below then keeps the component off the lists.
  c->enabledCalled = true;
  c->OnEnable();
  if (!c->enabledCalled || c->destroyMarked) return;  // OnEnable turned it off again
  if (c->started) Register(c);
  else QueueStart(c);
}

void World::DisableComponent(Component* c) {
  if (!c->enabledCalled) return;
  c->enabledCalled = false;
  // Both removals precede OnDisable, so a component that enables itself again there keeps its new
  // entry.
  Unregister(c);
  UnqueueStart(c);
  c->OnDisable();
}

void World::ActivateBranch(GameObject* object) {
  // Indices, not iterators: Awake may add components or children.
  for (size_t i = 0; i < object->components.size(); ++i) {
    if (!object->ActiveInHierarchy() || object->destroyMarked) return;
    AwakeAndEnable(object->components[i].get());
  }
  std::vector<Transform*> children = object->transform->children;
  for (Transform* child : children) {
    if (child->parent != object->transform) continue;  // moved away meanwhile
    GameObject* g = child->gameObject;
    if (g->activeSelf && !g->building && !g->destroyMarked) ActivateBranch(g);
  }
}

void World::DeactivateBranch(GameObject* object) {
  for (size_t i = 0; i < object->components.size(); ++i) {
    Component* c = object->components[i].get();
    DisableComponent(c);
    // A hidden object's routines end, as on the phone.
    RoutineScheduler::Get().StopOwner(c->Id());
  }
  std::vector<Transform*> children = object->transform->children;
  for (Transform* child : children) {
    if (child->parent != object->transform) continue;
    if (child->gameObject->activeSelf) DeactivateBranch(child->gameObject);
  }
}

// --- per-frame lists ---

void World::Register(Component* c) {
  // The order must match ListKind, since k indexes bits, listSlot and lists alike.
  static constexpr uint8_t bits[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
  for (int k = 0; k < 3; ++k) {
    if (!(c->callbacks & bits[k]) || c->listSlot[k] >= 0) continue;
    c->listSlot[k] = static_cast<int32_t>(lists[k].size());
    lists[k].push_back(c);
  }
}

void World::Unregister(Component* c) {
  for (int k = 0; k < 3; ++k) {
    if (c->listSlot[k] < 0) continue;
    // A hole instead of an erase, because RunList may be walking this list and the other slots
    // must stay true. Removing B from A, B, C leaves C at slot 2 until CompactList moves it to 1.
    lists[k][static_cast<size_t>(c->listSlot[k])] = nullptr;
    c->listSlot[k] = -1;
    listDirty[k] = true;
  }
}

void World::QueueStart(Component* c) {
  if (c->startSlot >= 0 || c->started) return;
  c->startSlot = static_cast<int32_t>(startQueue.size());
  startQueue.push_back(c);
}

void World::UnqueueStart(Component* c) {
  if (c->startSlot < 0) return;
  startQueue[static_cast<size_t>(c->startSlot)] = nullptr;
  c->startSlot = -1;
}

void World::RunStarts() {
  // Only components queued before this frame began: one made during a Start
  // (or later in the frame) waits for the next frame.
  const size_t count = startQueue.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = startQueue[i];
    if (!c) continue;
    startQueue[i] = nullptr;
    c->startSlot = -1;
    if (c->destroyMarked || c->gameObject->destroyMarked || !c->enabledCalled) continue;
    // Set before Start, so switching off and on inside it registers through EnableComponent; the
    // Register below then finds the slots filled and adds nothing.
    c->started = true;
    c->Start();
    if (c->enabledCalled && !c->destroyMarked) Register(c);
  }
  // Entries queued during the loop move to the front: after 3 are handled, one at index 3 lands at
  // 0. Its startSlot must follow, or UnqueueStart would clear the wrong entry.
  startQueue.erase(startQueue.begin(), startQueue.begin() + static_cast<std::ptrdiff_t>(count));
  for (size_t i = 0; i < startQueue.size(); ++i)
    if (startQueue[i]) startQueue[i]->startSlot = static_cast<int32_t>(i);
}

void World::RunList(ListKind kind) {
  auto& list = lists[kind];
  const size_t count = list.size();  // components added meanwhile start next time
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || c->destroyMarked) continue;
    switch (kind) {
      case kUpdateList: c->Update(); break;
      case kLateList: c->LateUpdate(); break;
      case kFixedList: c->FixedUpdate(); break;
    }
  }
  if (listDirty[kind]) CompactList(kind);
}

void World::CompactList(ListKind kind) {
  auto& list = lists[kind];
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    c->listSlot[kind] = static_cast<int32_t>(out);
    list[out++] = c;
  }
  list.resize(out);
  listDirty[kind] = false;
}

// --- destroying ---

void World::MarkBranch(GameObject* object) {
  // Marking runs no callbacks; it only keeps the branch out of further Awake, Start and per-frame
  // calls until it is destroyed.
  object->destroyMarked = true;
  for (auto& c : object->components) c->destroyMarked = true;
  for (Transform* child : object->transform->children) MarkBranch(child->gameObject);
}

void World::MarkDestroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds > 0) {
    delayedDestroys.push_back({object->Id(), Time::timeAsDouble + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyMarked) return;
    MarkBranch(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Engine: a Transform cannot be destroyed on its own ('{}'); destroy its object", c->Name());
      return;
    }
    if (c->destroyMarked) return;
    c->destroyMarked = true;
  }
  destroyQueue.push_back(object->Id());
}

void World::DestroyNow(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Engine: a Transform cannot be destroyed on its own ('{}'); destroy its object", c->Name());
      return;
    }
    DestroyComponentNow(c, true);
  }
  if (objectsDirty && !inFrame) CompactObjects();
}

void World::FlushDestroyQueue() {
  if (!delayedDestroys.empty()) {
    // Entries still waiting go to the front and due ones, in their old order, to the back; due
    // means no more than kDueSlack ahead of the clock.
    auto due = std::stable_partition(delayedDestroys.begin(), delayedDestroys.end(),
                                     [](const DelayedDestroy& d) { return d.due > Time::timeAsDouble + Time::kDueSlack; });
    for (auto it = due; it != delayedDestroys.end(); ++it)
      if (Object* o = ObjectTable::Lookup(it->id)) MarkDestroy(o, 0);
    delayedDestroys.erase(due, delayedDestroys.end());
  }
  // OnDestroy may destroy more; those go in the same flush.
  std::vector<ObjectId> batch;
  while (!destroyQueue.empty()) {
    // Swapping leaves destroyQueue empty for what the callbacks add, so the batch being walked
    // never grows.
    batch.swap(destroyQueue);
    for (ObjectId id : batch)
      if (Object* o = ObjectTable::Lookup(id)) DestroyNow(o);
    batch.clear();
  }
  if (objectsDirty) CompactObjects();
  for (int k = 0; k < 3; ++k)
    if (listDirty[k]) CompactList(static_cast<ListKind>(k));
}

void World::DestroyComponentNow(Component* c, bool removeFromObject) {
  c->destroyMarked = true;
  DisableComponent(c);
  if (c->awoken) {
    // Cleared first, so a nested destroy cannot call OnDestroy twice; a component that never awoke
    // gets no OnDestroy.
    c->awoken = false;
    c->OnDestroy();
  }
  RoutineScheduler::Get().StopOwner(c->Id());
  InvokeScheduler::Get().Cancel(c->Id());
  // DisableComponent returns early when the component is not enabled, so both are repeated; the
  // lists hold raw pointers that must not outlive it.
  Unregister(c);
  UnqueueStart(c);
  if (removeFromObject) {
    auto& comps = c->gameObject->components;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
  }
}

void World::DestroyObjectNow(GameObject* go) {
  MarkBranch(go);
  // OnDisable for what was shown, then OnDestroy for the whole branch.
  if (go->ActiveInHierarchy()) DeactivateBranch(go);
  std::vector<GameObject*> branch;
  // Children are pushed in reverse, so the walk lists parents first and siblings in order: R with
  // children A (holding A1) and B gives R, A, A1, B. OnDestroy runs in that order, the freeing
  // below in B, A1, A, R.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    branch.push_back(g);
    for (auto it = g->transform->children.rbegin(); it != g->transform->children.rend(); ++it)
      stack.push_back((*it)->gameObject);
  }
  for (GameObject* g : branch)
    for (size_t i = 0; i < g->components.size(); ++i) DestroyComponentNow(g->components[i].get(), false);

  // Out of the hierarchy, then gone, deepest first.
  Transform* t = go->transform;
  if (t->parent) {
    auto& sib = t->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent->MarkDirty();
    t->parent = nullptr;
  } else {
    RemoveRoot(go->sceneHandle, t);
  }
  for (auto it = branch.rbegin(); it != branch.rend(); ++it) {
    GameObject* g = *it;
    // The children were freed in earlier rounds, so these pointers are stale and are dropped
    // before the object goes.
    g->transform->children.clear();
    const auto slot = static_cast<size_t>(g->worldSlot);
    objectPtrs[slot] = nullptr;
    objects[slot].reset();
    objectsDirty = true;
  }
}

void World::CompactObjects() {
  size_t out = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    objects[i]->worldSlot = static_cast<int32_t>(out);
    objectPtrs[out] = objects[i].get();
    // Creation order is kept. While no hole has been met out equals i, and moving a unique_ptr
    // onto itself leaves it unchanged.
    objects[out++] = std::move(objects[i]);
  }
  objects.resize(out);
  objectPtrs.resize(out);
  objectsDirty = false;
}

void World::DontDestroyOnLoad(GameObject* object) {
  Transform* root = object->transform->Root();
  if (root != object->transform)
    Log::Warning("Engine: DontDestroyOnLoad on '{}', which is not a root; its root '{}' is kept", object->name,
                 root->gameObject->name);
  GameObject* r = root->gameObject;
  if (r->sceneHandle == kPersistentScene) return;
  MoveRoot(root, r->sceneHandle, kPersistentScene);
}

// --- scenes ---

SceneRecord* World::FindScene(int handle) {
  for (auto& s : scenes)
    if (s->handle == handle) return s.get();
  return nullptr;
}

SceneRecord* World::FindSceneByName(std::string_view name) {
  for (auto& s : scenes)
    if (s->handle != kPersistentScene && s->name == name) return s.get();
  return nullptr;
}

SceneRecord& World::NewScene(std::string name, int buildIndex, std::string path) {
  auto s = std::make_unique<SceneRecord>();
  s->handle = nextSceneHandle++;
  s->name = std::move(name);
  s->buildIndex = buildIndex;
  s->path = std::move(path);
  scenes.push_back(std::move(s));
  return *scenes.back();
}

SceneRecord& World::ActiveScene() {
  // An activeScene of 0 finds nothing, as handles count from 1 and the persistent scene has -1.
  if (SceneRecord* s = FindScene(activeScene)) return *s;
  // Objects made before any scene was loaded live in an untitled scene.
  SceneRecord& s = NewScene("Untitled", -1, "");
  activeScene = s.handle;
  return s;
}

SceneRecord& World::PersistentScene() {
  if (SceneRecord* s = FindScene(kPersistentScene)) return *s;
  auto s = std::make_unique<SceneRecord>();
  s->handle = kPersistentScene;
  s->name = "DontDestroyOnLoad";
  scenes.push_back(std::move(s));
  return *scenes.back();
}

namespace {
// An unknown handle falls back to the active scene, which may be created here, so callers get a
// scene in every case.
SceneRecord& SceneOf(World& w, int sceneHandle) {
  if (sceneHandle == World::kPersistentScene) return w.PersistentScene();
  if (SceneRecord* s = w.FindScene(sceneHandle)) return *s;
  return w.ActiveScene();
}
}  // namespace

std::vector<Transform*>& World::RootsOf(int sceneHandle) {
  SceneRecord& s = SceneOf(*this, sceneHandle);
  if (s.rootHoles > 0) {
    size_t out = 0;
    for (Transform* t : s.roots)
      if (t) s.roots[out++] = t;
    s.roots.resize(out);
    s.rootHoles = 0;
    // Closing holes shifts later roots, so each rootSlot is renumbered for RemoveRoot's direct
    // access.
    for (size_t i = 0; i < s.roots.size(); ++i) s.roots[i]->rootSlot = static_cast<int32_t>(i);
  }
  return s.roots;
}

void World::AddRoot(int sceneHandle, Transform* root) {
  SceneRecord& s = SceneOf(*this, sceneHandle);
  root->rootSlot = static_cast<int32_t>(s.roots.size());
  s.roots.push_back(root);
}

void World::RemoveRoot(int sceneHandle, Transform* root) {
  SceneRecord& s = SceneOf(*this, sceneHandle);
  const auto slot = static_cast<size_t>(root->rootSlot);
  // The slot is used only if it still points at this root; otherwise a search removes it, which
  // shifts later entries and leaves their slots to the same fallback.
  if (root->rootSlot >= 0 && slot < s.roots.size() && s.roots[slot] == root) {
    s.roots[slot] = nullptr;
    ++s.rootHoles;
  } else {
    s.roots.erase(std::remove(s.roots.begin(), s.roots.end(), root), s.roots.end());
  }
  root->rootSlot = -1;
}

void World::MoveRoot(Transform* root, int fromScene, int toScene) {
  // Must come first: it reads the old rootSlot and resets it to -1, which would wipe the one
  // AddRoot writes.
  RemoveRoot(fromScene, root);
  AddRoot(toScene, root);
  root->gameObject->sceneHandle = toScene;
}

void World::DestroySceneObjects(int sceneHandle) {
  // A copy, because destroying punches holes in the live list and OnDestroy may add roots to it.
  std::vector<Transform*> roots = RootsOf(sceneHandle);
  for (Transform* r : roots)
    if (ObjectTable::Lookup(r->gameObject->Id())) DestroyObjectNow(r->gameObject);
  if (objectsDirty) CompactObjects();
}

void World::RemoveScene(int sceneHandle) {
  scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s->handle == sceneHandle; }),
               scenes.end());
  if (activeScene == sceneHandle) {
    // The latest remaining scene takes over: removing active 3 from 1, 2, 3 makes 2 active. With
    // none left, 0 makes ActiveScene create one.
    activeScene = 0;
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
      if ((*it)->handle != kPersistentScene) {
        activeScene = (*it)->handle;
        break;
      }
  }
}

void World::DestroyEverything() {
  destroyQueue.clear();
  delayedDestroys.clear();
  // Scene objects first, the persistent services last, as a phone app closes.
  std::vector<int> handles;
  for (auto& s : scenes)
    if (s->handle != kPersistentScene) handles.push_back(s->handle);
  handles.push_back(kPersistentScene);
  // The persistent scene is looked up first, because DestroySceneObjects would otherwise create it
  // just to empty it.
  for (int h : handles)
    if (h == kPersistentScene ? FindScene(h) != nullptr : true) DestroySceneObjects(h);
  // Whatever OnDestroy made meanwhile goes too, without its callbacks mattering.
  for (int pass = 0; pass < 4 && !objectPtrs.empty(); ++pass) {
    for (auto& s : scenes) DestroySceneObjects(s->handle);
  }
  // Handles destroys the callbacks queued meanwhile and compacts the per-frame lists.
  FlushDestroyQueue();
}
