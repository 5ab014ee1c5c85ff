#pragma once
// One object of a scene: a name, a tag, a layer, an active flag, a Transform
// and the components on it. The scene (the World) owns every game object; a
// game object owns its components. Everyone else keeps Ref<> handles.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct Scene;

class GameObject final : public Object {
 public:
  // --- making ---
  // A new empty object in the active scene (under `parent` when given), active,
  // with only a Transform.
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31; see LayerMask for names
  Transform* transform = nullptr;  // made with the object, never replaced

  // --- active state ---
  bool ActiveSelf() const { return activeSelf; }
  // Active itself and every parent active.
  bool ActiveInHierarchy() const;
  // Shows or hides the object: OnEnable / OnDisable run on its components and
  // on those of its children whose active-in-hierarchy state changes.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Destroy was called on it (or a parent); it goes at the end of the frame and
  // gets no more callbacks meanwhile.
  bool IsDestroyed() const { return destroyMarked; }
  Scene GetScene() const;

  // --- components ---
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  // This object first, then its children depth first; hidden ones only with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then up through its parents.
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInParent() const;
  // Adds a component; Awake and OnEnable run at once when the object is active.
  template <class T>
  T* AddComponent();
  // By registered type name; nullptr (logged) when the name is unknown.
  Component* AddComponent(std::string_view typeName);
  // Every component, the Transform first.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // --- messages by method name ---
  // Calls the registered method `method` on every component of this object;
  // false when none has it.
  bool SendMessage(std::string_view method) const;
  // The same on this object and every active child.
  bool BroadcastMessage(std::string_view method) const;

  // --- finding (active objects of every loaded scene) ---
  // By name, or by path "A/B/C" from a scene root when the text holds a "/".
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  friend class ContentBuilder;
  friend class ObjectClone;
  explicit GameObject(std::string name);
  Component* AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks);
  template <class T>
  static void CollectInChildren(const GameObject* object, bool includeInactive, std::vector<T*>& out,
                                bool firstOnly);

  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool destroyMarked = false;
  bool building = false;    // filled by the content loader: Awake waits for the whole file
  int sceneHandle = 0;      // the scene this object's root lives in
  int32_t worldSlot = -1;   // place in the world's object list
};
