/*
 * Counts menu openings in a stored setting and, on even counts with the store ready and the pack
 * unowned, shows the windows and their motion. The price label is refreshed on each enable, popup
 * or not, and buying goes to IAPManager.
 */
#include "shop/OnlineOfferController.h"

#include "core/stores/SettingsStore.h"
#include "platform/ui.h"
#include "shop/IAPManager.h"

void OnlineOfferController::Describe(FieldVisitor& f) {
  f("window", window);
  f("window2", window2);
  f("price", price);
  f("motion", motion);
}

void OnlineOfferController::OnEnable() {
  // A missing key reads as 1, so the first opening stores 2 without a popup and the second,
  // reading 2, can show it.
  const int n = SettingsStore::GetInt("countOpenMP", 1);
  IAPManager* iap = IAPManager::instance;
  // Before the store is ready the pack's ownership is unknown: no popup, but the count goes on.
  if (n % 2 == 0 && iap && iap->IsInitialized() && !iap->IsOwned("ONLINE")) {
    if (window) window->SetActive(true);
    if (window2) window2->SetActive(true);
    if (motion) {
      motion->gameObject->SetActive(true);
      motion->Open();
      lastMotion = "Motionacb7c";
    }
  }
  if (price) price->text = iap ? iap->GetPriceID("ONLINE") : "N/A";
  SettingsStore::SetInt("countOpenMP", n + 1);
  SettingsStore::Save();
}

void OnlineOfferController::BuyPack() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("ONLINE");
}

DUSTLINE_COMPONENT(OnlineOfferController)
DUSTLINE_METHOD(OnlineOfferController, BuyPack)
