#pragma once
// The purchases service. Every store purchase ends with the same tail: the
// profile is reloaded from the store, the hub refreshed, "pays" raised by one
// and the save pushed.

#include <string>

class IAPManager {
 public:
  static IAPManager* instance;

  IAPManager();
  ~IAPManager();
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;

  // After the grant of `productId` has been written to the store.
  void ProcessPurchase(const std::string& productId);
  bool destroyed = false;
};
