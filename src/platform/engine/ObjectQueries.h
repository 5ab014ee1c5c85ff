/*
 * Finds components by scanning each object's list with dynamic_cast, so asking for a base class
 * also finds the types derived from it. The child searches share one depth-first walk, the parent
 * searches climb the transform chain, and the scene-wide ones run over every game object. The
 * Component versions only forward to the object they sit on. Cloning through a component copies
 * its whole game object and then picks the counterpart out of the copy.
 */
#pragma once
// The template bodies of the component and object look-ups declared in
// Object.h, Component.h and GameObject.h; they need every class complete.

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <span>
#include <vector>

namespace engine_detail {
// Every game object in creation order; entries may be nullptr for objects
// destroyed in this frame.
std::span<GameObject* const> AllGameObjects();
}  // namespace engine_detail

// Turns a referenced game object into what the field wants: the object itself or its first T. The
// result is nullptr when there is no object or it has no such component.
template <class T>
Object* FieldVisitor::ResolveAs(GameObject* object) {
  if (!object) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return object;
  else return object->GetComponent<T>();
}

// --- GameObject ---

template <class T>
T* GameObject::GetComponent() const {
  // The transform has its own pointer, so the most frequent look-up needs no scan or cast.
  if constexpr (std::is_same_v<T, Transform>) {
    return transform;
  } else {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// Walks parents before children: for A with children B and C, and D under B, the order is A, B, D,
// C. An object switched off hides its whole branch unless `includeInactive`. Only activeSelf is
// tested here, so the caller must have checked the ancestors of the starting object.
template <class T>
void GameObject::CollectInChildren(const GameObject* object, bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) {
  if (!includeInactive && !object->activeSelf) return;
  for (const auto& c : object->components) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : object->transform->Children()) {
    CollectInChildren(child->gameObject, includeInactive, out, firstOnly);
    // Stops the siblings once a deeper call has found something. This relies on `out` being empty
    // when a `firstOnly` search starts.
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Covers the ancestors, which the walk below does not look at: an object that is on itself but
  // sits under an inactive parent finds nothing.
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  std::vector<T*> out;
  CollectInChildren(this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  CollectInChildren(this, includeInactive, out, false);
  return out;
}

// Begins with the object itself and returns the nearest match. Inactive objects count too, unlike
// in the child searches.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform; t; t = t->Parent())
    if (T* c = t->gameObject->GetComponent<T>()) return c;
  return nullptr;
}

// Ordered from the object itself up to the root, and in component order within each object.
template <class T>
std::vector<T*> GameObject::GetComponentsInParent() const {
  std::vector<T*> out;
  for (const Transform* t = transform; t; t = t->Parent())
    for (T* c : t->gameObject->GetComponents<T>()) out.push_back(c);
  return out;
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
  static_assert(!std::is_same_v<T, Transform>, "every object has its Transform already");
  ComponentRegistry::Ensure<T>();
  // The downcast holds because the component just made is exactly a T; ownership passes to the
  // object, so the returned pointer is only borrowed.
  return static_cast<T*>(AttachComponent(std::make_unique<T>(), CallbacksOf<T>()));
}

// --- Component ---

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject->GetComponentInParent<T>();
}

// --- Object ---

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (GameObject* go : engine_detail::AllGameObjects()) {
    // The null test must come first, as entries of objects destroyed in this frame may be empty.
    // Objects marked as destroyed are skipped even with `includeInactive`.
    if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
    if constexpr (std::is_same_v<T, GameObject>) return go;
    else if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : engine_detail::AllGameObjects()) {
    if (!go || go->IsDestroyed() || (!includeInactive && !go->ActiveInHierarchy())) continue;
    // One object can add several entries here, since each matching component on it counts.
    if constexpr (std::is_same_v<T, GameObject>) out.push_back(go);
    else
      for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

template <class T>
  requires std::is_base_of_v<Component, T>
T* Object::Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!component) return nullptr;
  const GameObject* source = component->gameObject;
  GameObject* clone = Instantiate(source, position, rotation, parent);
  if (!clone) return nullptr;
  // The clone's component at the same place in the same object of the copy.
  const auto& from = source->Components();
  // Matching by position tells apart several components of one type: with a Transform and two of
  // type T, a request for the one at index 2 gives index 2 of the clone, where GetComponent would
  // give index 1.
  for (size_t i = 0; i < from.size() && i < clone->Components().size(); ++i)
    if (from[i].get() == component) return static_cast<T*>(clone->Components()[i].get());
  return clone->GetComponent<T>();
}

// Gives no pose, so under a parent the copy keeps the original's local pose, and without one it
// stands where the original is in the world.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Object::Instantiate(const T* component, Transform* parent) {
  if (!component) return nullptr;
  const GameObject* source = component->gameObject;
  GameObject* clone = Instantiate(source, parent);
  if (!clone) return nullptr;
  const auto& from = source->Components();
  for (size_t i = 0; i < from.size() && i < clone->Components().size(); ++i)
    if (from[i].get() == component) return static_cast<T*>(clone->Components()[i].get());
  return clone->GetComponent<T>();
}
