/*
 * Implements what components share: the enabled flag, access to the owning object's name and tag,
 * methods callable by name, delayed calls and routines. The component keeps only its flags and its
 * method table; pending calls and running routines live in InvokeScheduler and RoutineScheduler,
 * which are mostly addressed by the component's Id. A method has to be registered before Invoke or
 * InvokeRepeating will accept its name.
 */
#include "platform/engine/Component.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Schedulers.h"
#include "platform/engine/World.h"
#include "platform/log.h"

#include <typeindex>

Component::~Component() = default;

// typeid on the object gives its most derived class. A class missing from the registry yields an
// empty name.
std::string_view Component::TypeName() const {
  const ComponentType* t = ComponentRegistry::Find(std::type_index(typeid(*this)));
  return t ? std::string_view(t->name) : std::string_view();
}

// The flag changes first and at once; World is told only for a component that is awake, not marked
// for destruction and on a built, active object. Setting the same value again does nothing, so
// World gets no repeated notice.
void Component::SetEnabled(bool value) {
  if (enabledFlag == value) return;
  enabledFlag = value;
  if (!gameObject || gameObject->building || destroyMarked || !awoken) return;
  if (!gameObject->ActiveInHierarchy()) return;
  if (value) World::Get().EnableComponent(this);
  else World::Get().DisableComponent(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabledFlag && gameObject && gameObject->ActiveInHierarchy() && !destroyMarked;
}

// Name, Tag and CompareTag read through gameObject directly, so the component must be attached to
// one.
const std::string& Component::Name() const { return gameObject->name; }
const std::string& Component::Tag() const { return gameObject->tag; }
bool Component::CompareTag(std::string_view tag) const { return gameObject->tag == tag; }

// --- delayed calls ---

void Component::RegisterMethod(std::string name, std::function<void()> method) {
  for (Method& m : methods)
    if (m.name == name) {
      m.call = std::move(method);
      return;
    }
  methods.push_back(Method{std::move(name), std::move(method)});
}

bool Component::HasMethod(std::string_view name) const {
  for (const Method& m : methods)
    if (m.name == name) return true;
  return false;
}

bool Component::CallMethod(std::string_view name) {
  for (const Method& m : methods)
    if (m.name == name) {
      // A copy: the method may register or replace methods.
      std::function<void()> call = m.call;
      if (call) call();
      // True means the name was found, even if its function is empty. The entry is not touched
      // after the call, because registering a method may have moved the list.
      return true;
    }
  return false;
}

void Component::Invoke(const std::string& name, float delaySeconds) {
  if (!HasMethod(name)) {
    Log::Error("Engine: Invoke of '{}' on '{}': no method of that name is registered", name,
               gameObject ? gameObject->name : std::string("?"));
    return;
  }
  // The scheduler receives the name and not the function. The -1 in place of a repeat time marks a
  // single call.
  InvokeScheduler::Get().Add(this, name, delaySeconds, -1);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
  if (!HasMethod(name)) {
    Log::Error("Engine: InvokeRepeating of '{}' on '{}': no method of that name is registered", name,
               gameObject ? gameObject->name : std::string("?"));
    return;
  }
  if (repeatSeconds <= 0) {
    // A zero rate would call it without end in one frame.
    Log::Error("Engine: InvokeRepeating of '{}' with a rate of {} s; it runs once", name, repeatSeconds);
    InvokeScheduler::Get().Add(this, name, delaySeconds, -1);
    return;
  }
  InvokeScheduler::Get().Add(this, name, delaySeconds, repeatSeconds);
}

// Cancels and queries go by Id, so they concern this component's own calls and not those of others
// on the same object.
void Component::CancelInvoke() { InvokeScheduler::Get().Cancel(Id()); }
void Component::CancelInvoke(const std::string& name) { InvokeScheduler::Get().Cancel(Id(), name); }
bool Component::IsInvoking() const { return InvokeScheduler::Get().IsInvoking(Id()); }
bool Component::IsInvoking(const std::string& name) const { return InvokeScheduler::Get().IsInvoking(Id(), name); }

// --- routines ---

Coroutine Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

// An invalid routine gives an empty handle silently, a hidden or destroyed owner gives one with a
// warning. The enabled flag is not consulted, so a disabled component on an active object can
// still start one.
Coroutine Component::StartCoroutine(std::string name, Routine routine) {
  if (!routine.Valid()) return {};
  if (!gameObject || !gameObject->ActiveInHierarchy() || destroyMarked) {
    Log::Warning("Engine: a routine cannot start on '{}' while its object is hidden or destroyed",
                 gameObject ? gameObject->name : std::string("?"));
    return {};
  }
  // Release hands the routine over to the scheduler, and the returned handle carries only what
  // Start gives back.
  return Coroutine(RoutineScheduler::Get().Start(Id(), std::move(name), routine.Release()));
}

// A handle is stopped by its own id, with no check here of who started it; stopping by name is
// limited to this component's routines.
void Component::StopCoroutine(Coroutine routine) { RoutineScheduler::Get().Stop(routine.Id()); }
void Component::StopCoroutine(const std::string& name) { RoutineScheduler::Get().Stop(Id(), name); }
void Component::StopAllCoroutines() { RoutineScheduler::Get().StopOwner(Id()); }
