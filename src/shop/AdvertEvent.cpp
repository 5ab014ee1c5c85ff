#include "shop/AdvertEvent.h"

#include <algorithm>

void AdvertEvent::Add(const void* owner, std::string key, std::function<void()> handler) {
  handlers.push_back({owner, std::move(key), std::move(handler)});
}

bool AdvertEvent::Remove(const void* owner, const std::string& key) {
  const auto it = std::find_if(handlers.begin(), handlers.end(),
                               [&](const Entry& e) { return e.owner == owner && e.key == key; });
  if (it == handlers.end()) return false;
  handlers.erase(it);
  return true;
}

bool AdvertEvent::Has(const void* owner, const std::string& key) const {
  return std::any_of(handlers.begin(), handlers.end(),
                     [&](const Entry& e) { return e.owner == owner && e.key == key; });
}

void AdvertEvent::Raise() {
  // The handlers as they were when the raise began: one removed or added meanwhile
  // is still called, or not called, in this raise.
  const std::vector<Entry> snapshot = handlers;
  for (const Entry& e : snapshot) {
    if (e.handler) e.handler();
  }
}
