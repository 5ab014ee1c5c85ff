#pragma once
// The purchases service. Every store purchase ends with the same tail: the
// profile is reloaded from the store, the hub refreshed, "pays" raised by one
// and the save pushed.

#include "platform/engine.h"
#include <string>

class IAPManager : public Component {
 public:
  static inline Ref<IAPManager> instance;

  IAPManager();
  ~IAPManager() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;

  // After the grant of `productId` has been written to the store.
  void ProcessPurchase(const std::string& productId);
  bool destroyed = false;
};
