#pragma once
// The base of everything that lives in a scene: game objects and their
// components. It gives each one an identity that weak references can check,
// and carries the engine-wide operations game code calls unqualified from its
// components (Destroy, Instantiate, DontDestroyOnLoad, FindObjectOfType).

#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Component;
class GameObject;
class Transform;

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id; }
  // A number unique to this object for the whole process.
  uint32_t GetInstanceID() const { return id.serial; }

  // --- destroying ---
  // Marks the object (a game object with all its children, or one component)
  // and destroys it at the end of the frame, or `delaySeconds` of scaled time later.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // Destroys at once. Only for tests and tools: callbacks walking the scene may
  // see the object disappear.
  static void DestroyImmediate(Object* object);
  // Keeps the object's root alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

  // --- making ---
  // Builds an instance of data/templates/<name>.json; nullptr (logged) when the
  // template is missing or unreadable.
  static GameObject* Instantiate(std::string_view templateName);
  static GameObject* Instantiate(std::string_view templateName, Transform* parent);
  static GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Clones an existing object with its children and components: new components
  // of the same types with the designer fields copied (other state starts
  // fresh); references inside the cloned branch point into the clone.
  static GameObject* Instantiate(const GameObject* original);
  static GameObject* Instantiate(const GameObject* original, Transform* parent);
  static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Clones the component's game object and returns the clone's matching component.
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* component, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* component, Transform* parent = nullptr);

  // --- finding ---
  // The first live component of type T in any loaded scene (creation order);
  // only objects active in the hierarchy unless `includeInactive`.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 private:
  ObjectId id;
};
