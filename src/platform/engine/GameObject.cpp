/*
 * Builds game objects around a Transform, attaches components to them, switches them on and off,
 * passes messages down the tree and searches the world. The World owns the list of objects and
 * runs the activation callbacks; the code here decides when those are due. An object counts as
 * active only if it and all its ancestors are, so activation, broadcasts and searches go by that
 * combined state.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/log.h"

GameObject::GameObject(std::string name_) : name(std::move(name_)) {
  auto t = std::make_unique<Transform>();
  transform = t.get();
  t->gameObject = this;
  t->transform = t.get();
  // Marked as already awoken and started; it also takes index 0, which the destructor relies on to
  // remove it last.
  t->awoken = true;
  t->started = true;
  components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the Transform they may point at.
  while (components.size() > 1) components.pop_back();
  components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Get().NewObject(std::move(name), parent, false);
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = transform; t; t = t->Parent())
    if (!t->gameObject->activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  const bool was = ActiveInHierarchy();
  activeSelf = value;
  // While building or marked for destruction, only the flag changes and no callbacks run.
  if (building || destroyMarked) return;
  const bool now = ActiveInHierarchy();
  // Under an inactive parent, switching a child on gives false before and after, so nothing runs
  // until the parent is activated.
  if (was == now) return;
  if (now) World::Get().ActivateBranch(this);
  else World::Get().DeactivateBranch(this);
}

Scene GameObject::GetScene() const {
  // The root's handle decides, so a child's own sceneHandle is not consulted.
  const int handle = transform->Root()->gameObject->sceneHandle;
  SceneRecord* s = World::Get().FindScene(handle);
  if (!s) return {};
  return Scene{s->handle, s->name, s->buildIndex, s->path};
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
  Component* c = component.get();
  c->gameObject = this;
  c->transform = transform;
  c->callbacks = callbacks;
  components.push_back(std::move(component));
  // The owner, transform and callback mask must be set by now, since Awake may run inside this
  // call.
  if (!building && !destroyMarked && ActiveInHierarchy()) World::Get().AwakeAndEnable(c);
  return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type || !type->create) {
    Log::Error("Engine: AddComponent on '{}': no component type named '{}'", name, typeName);
    return nullptr;
  }
  if (typeName == "Transform") {
    Log::Error("Engine: AddComponent on '{}': every object has its Transform already", name);
    return transform;
  }
  return AttachComponent(type->create(), type->callbacks);
}

bool GameObject::SendMessage(std::string_view method) const {
  bool any = false;
  // By index: a method may add components.
  for (size_t i = 0; i < components.size(); ++i) any = components[i]->CallMethod(method) || any;
  return any;
}

bool GameObject::BroadcastMessage(std::string_view method) const {
  bool any = SendMessage(method);
  std::vector<Transform*> children = transform->Children();
  // Walks a copy, so a method may change the child list. An inactive child is skipped with its
  // whole branch.
  for (Transform* c : children)
    if (c->gameObject->ActiveInHierarchy()) any = c->gameObject->BroadcastMessage(method) || any;
  return any;
}

// --- finding ---

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  World& w = World::Get();
  if (nameOrPath.find('/') == std::string_view::npos) {
    for (GameObject* g : w.Objects())
      if (g && !g->destroyMarked && g->name == nameOrPath && g->ActiveInHierarchy()) return g;
    return nullptr;
  }
  std::string_view path = nameOrPath;
  if (path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // "/A/B/C" gives first "A" and rest "B/C"; "/A" leaves rest empty and matches the root itself.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (auto& scene : w.scenes) {
    for (Transform* root : w.RootsOf(scene->handle)) {
      // Roots may share a name, so a failed path moves on to the next one.
      if (root->gameObject->name != first) continue;
      Transform* t = rest.empty() ? root : root->Find(rest);
      if (t && !t->gameObject->destroyMarked && t->gameObject->ActiveInHierarchy()) return t->gameObject;
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* g : World::Get().Objects())
    if (g && !g->destroyMarked && g->tag == tag && g->ActiveInHierarchy()) return g;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* g : World::Get().Objects())
    if (g && !g->destroyMarked && g->tag == tag && g->ActiveInHierarchy()) out.push_back(g);
  return out;
}
