#pragma once
// A multicast event, as the game's services raise them (ads finished, scene
// loaded, value changed):
//  - Raise calls the handlers present when it started: handlers added during
//    the raise wait for the next one; handlers removed during it still run,
//  - the same handler may be added twice and then runs twice,
//  - one Remove takes out one occurrence (the most recently added),
//  - a handler whose owner object was destroyed is dropped instead of called.
// Handlers are told apart by owner and key, since C++ cannot compare lambdas:
//   RewardWorking::AdsFinished.Add(this, "OnAdsFinished", [this] { OnAdsFinished(); });
//   RewardWorking::AdsFinished.Remove(this, "OnAdsFinished");
// Owner nullptr means a handler with no object (static code); it is never dropped.

#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(const Object* owner, std::string key, Handler handler) {
    auto next = entries ? std::make_shared<std::vector<Entry>>(*entries) : std::make_shared<std::vector<Entry>>();
    next->push_back(Entry{owner ? owner->Id() : ObjectId{}, owner != nullptr, std::move(key), std::move(handler)});
    entries = std::move(next);
  }
  void Add(std::string key, Handler handler) { Add(nullptr, std::move(key), std::move(handler)); }

  // Removes the last added occurrence; false when there is none.
  bool Remove(const Object* owner, std::string_view key) {
    if (!entries) return false;
    const ObjectId id = owner ? owner->Id() : ObjectId{};
    for (size_t i = entries->size(); i-- > 0;) {
      const Entry& e = (*entries)[i];
      if (e.hasOwner == (owner != nullptr) && e.owner == id && e.key == key) {
        auto next = std::make_shared<std::vector<Entry>>(*entries);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        entries = std::move(next);
        return true;
      }
    }
    return false;
  }
  bool Remove(std::string_view key) { return Remove(nullptr, key); }

  // Removes every handler of `owner`.
  void RemoveAll(const Object* owner) {
    if (!entries || !owner) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries)
      if (!(e.hasOwner && e.owner == owner->Id())) next->push_back(e);
    entries = std::move(next);
  }

  void Raise(Args... args) {
    std::shared_ptr<const std::vector<Entry>> snapshot = entries;  // later changes make a new list
    if (!snapshot) return;
    bool sawDead = false;
    for (const Entry& e : *snapshot) {
      if (e.hasOwner && !ObjectTable::Lookup(e.owner)) {
        sawDead = true;
        continue;
      }
      if (e.handler) e.handler(args...);
    }
    if (sawDead) DropDead();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

  // Handlers whose owner is alive (or who have none).
  size_t Count() const {
    size_t n = 0;
    if (entries)
      for (const Entry& e : *entries) n += (!e.hasOwner || ObjectTable::Lookup(e.owner)) ? 1 : 0;
    return n;
  }
  bool Contains(const Object* owner, std::string_view key) const {
    if (!entries) return false;
    const ObjectId id = owner ? owner->Id() : ObjectId{};
    for (const Entry& e : *entries)
      if (e.hasOwner == (owner != nullptr) && e.owner == id && e.key == key) return true;
    return false;
  }
  void Clear() { entries.reset(); }

 private:
  struct Entry {
    ObjectId owner;
    bool hasOwner = false;
    std::string key;
    Handler handler;
  };
  void DropDead() {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *entries)
      if (!e.hasOwner || ObjectTable::Lookup(e.owner)) next->push_back(e);
    entries = std::move(next);
  }
  std::shared_ptr<const std::vector<Entry>> entries;
};
