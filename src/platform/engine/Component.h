#pragma once
// The base of every behaviour placed on a game object. The frame loop calls
// its lifecycle methods (see Engine.h for the order), the physics layer calls
// its contact methods, and the content loader fills the designer fields it
// lists in Describe. A component also owns its delayed calls by name and its
// routines, which end with it.

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Collider;   // physics.h
class Collision;  // physics.h
class FieldVisitor;
class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component() = default;
  // Components are not copied: cloning makes a new one and copies its designer fields.
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // Set by the engine when the component is added; valid for its whole life.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  // --- lifecycle, called by the engine ---
  // Public so the engine can tell which ones a type overrides; game code does
  // not call them on other components.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false). The first
  // frame after coming back reports the time away as its unscaled length.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // --- contacts, called by the physics layer after each step ---
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}

  // --- designer fields ---
  // Lists every field the content files may set, once: f("fuelMax", fuelMax); ...
  virtual void Describe(FieldVisitor&) {}
  // After a content file filled the fields and resolved its references: reports
  // (one message each) what the content asks that cannot work, such as a stored
  // call to a method the target does not have.
  virtual void CheckContent(const std::function<void(const std::string&)>& /*report*/) {}
  // The registered type name ("" for an unregistered type).
  std::string_view TypeName() const;

  // --- enabled flag ---
  // A disabled component gets no per-frame callbacks; OnEnable/OnDisable run
  // when the flag changes while the object is active.
  bool Enabled() const { return enabledFlag; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // --- the object, for convenience ---
  const std::string& Name() const;
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // --- delayed calls by name (scaled time) ---
  // Methods other code may call by name: Invoke, SendMessage. Register them in
  // the constructor (a clone is made with the constructor too).
  void RegisterMethod(std::string name, std::function<void()> method);
  bool HasMethod(std::string_view name) const;
  // Calls the registered method `name` after `delaySeconds`; logged and ignored
  // when no such method is registered.
  void Invoke(const std::string& name, float delaySeconds);
  void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;
  // Runs a registered method now; false when there is none.
  bool CallMethod(std::string_view name);

  // --- routines ---
  // Runs `routine` at once up to its first wait. A hidden object cannot start
  // routines (logged, returns an empty Coroutine), as on the phone.
  Coroutine StartCoroutine(Routine routine);
  // The same, remembered under a name so StopCoroutine(name) can find it.
  Coroutine StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(Coroutine routine);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

 private:
  friend class World;
  friend class GameObject;
  struct Method {
    std::string name;
    std::function<void()> call;
  };

  bool enabledFlag = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;   // OnEnable ran and OnDisable has not
  bool destroyMarked = false;
  uint8_t callbacks = 0;        // which per-frame methods the type overrides (World::kUpdate...)
  int32_t listSlot[3] = {-1, -1, -1};  // place in the world's update / late / fixed lists
  int32_t startSlot = -1;       // place in the world's waiting-for-Start list
  std::vector<Method> methods;
};
