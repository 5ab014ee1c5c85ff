#pragma once
// The game's singletons keep a static `instance`. Three kinds:
//
//   static inline Ref<AllData> instance;
//   void Awake() override { if (!Singleton::KeepFirst(instance, this)) return; ... }
//     persistent, the first one wins: it registers and survives scene loads;
//     a later copy destroys its own object (and KeepFirst returns false).
//   void Awake() override { Singleton::KeepNewest(instance, this); ... }
//     persistent, the newest wins: an older one is destroyed, this one registers.
//   void Awake() override { Singleton::Register(instance, this); }
//     a scene's own controller: registers, and reads absent once its scene goes.
//
// A Ref reads absent once its object is destroyed, and every world begins
// with none, so nothing needs clearing between tests.

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Singleton {

template <class T>
bool KeepFirst(Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) {
    Object::Destroy(self->gameObject);
    return false;
  }
  instance = self;
  Object::DontDestroyOnLoad(self->gameObject);
  return true;
}

template <class T>
void KeepNewest(Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) Object::Destroy(instance->gameObject);
  instance = self;
  Object::DontDestroyOnLoad(self->gameObject);
}

template <class T>
void Register(Ref<T>& instance, T* self) {
  instance = self;
}

}  // namespace Singleton
