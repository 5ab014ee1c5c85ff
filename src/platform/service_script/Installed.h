#pragma once
// The "installed implementation" slot each service interface keeps: the host
// (app or test) installs one; without one, the first Get makes the local
// stand-in with its defaults. Thread-safe; the slot is emptied by Uninstall.

#include <memory>
#include <mutex>

template <typename Interface>
class Installed {
 public:
  template <typename MakeDefault>
  Interface& Get(MakeDefault make) {
    std::lock_guard lock(mutex);
    if (!current) current = make();
    return *current;
  }
  void Install(std::shared_ptr<Interface> service) {
    std::shared_ptr<Interface> old;
    std::lock_guard lock(mutex);
    old = std::move(current);
    current = std::move(service);
  }
  void Uninstall() { Install(nullptr); }
  bool IsInstalled() {
    std::lock_guard lock(mutex);
    return current != nullptr;
  }

 private:
  std::mutex mutex;
  std::shared_ptr<Interface> current;
};
