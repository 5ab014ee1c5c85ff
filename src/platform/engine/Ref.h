#pragma once
// Weak references to scene objects. Every Object takes a slot in one table; a
// reference keeps the slot index and the serial the object got when it was made.
// When the object goes, its slot is cleared, so an old reference reads as absent
// instead of dangling. Serials are never reused, not even across engine resets,
// so a reference kept in a static field from an earlier world also reads absent.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class Object;

// The identity of one scene object; serial 0 is "no object".
struct ObjectId {
  uint32_t index = 0;
  uint32_t serial = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return serial != 0; }
};

// The slot table behind every reference. Engine-internal apart from Lookup.
class ObjectTable {
 public:
  static ObjectId Add(Object* object);
  static void Remove(ObjectId id);
  static Object* Lookup(ObjectId id) {
    if (id.serial == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.serial == id.serial ? s.object : nullptr;
  }
  static size_t LiveCount() { return slots.size() - freeSlots.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t serial = 0;
  };
  static inline std::vector<Slot> slots;
  static inline std::vector<uint32_t> freeSlots;
  static inline uint32_t lastSerial = 0;
};

// The identity of an object (none for nullptr); defined with Object.
ObjectId IdOf(const Object* object);

// A weak reference to a GameObject or a component. Reads as absent (false,
// Get() == nullptr) once the object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* object) : id(IdOf(object)) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id(other.Id()) {}

  T* Get() const { return static_cast<T*>(ObjectTable::Lookup(id)); }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing an absent object reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  ObjectId Id() const { return id; }
  void Reset() { id = {}; }
  // Exact overloads, so comparing with a pointer or nullptr is never ambiguous.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, T* p) { return a.Get() == p; }
  friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectId id;
};

// The older engine spelling; both names are used by game code.
template <class T>
using Handle = Ref<T>;
