#pragma once
// A multicast event without arguments for the advert service's "finished" signal.
// A handler is named by its owner and a key, so the handler can take itself out
// again; the same handler may be added twice, one removal takes out one
// occurrence, and a raise works on a snapshot, so handlers that remove themselves
// (as every rewarded grant does first) or add others never disturb the walk.

#include <functional>
#include <string>
#include <vector>

class AdvertEvent {
 public:
  void Add(const void* owner, std::string key, std::function<void()> handler);
  // Removes the first occurrence of (owner, key); false when there is none.
  bool Remove(const void* owner, const std::string& key);
  void Raise();
  int Count() const { return static_cast<int>(handlers.size()); }
  bool Has(const void* owner, const std::string& key) const;
  void Clear() { handlers.clear(); }

 private:
  struct Entry {
    const void* owner;
    std::string key;
    std::function<void()> handler;
  };
  std::vector<Entry> handlers;
};
