/*
 * Handles one item of the wheel window, from preview to purchase. Set puts the item on the garage
 * car and records it as equipped if it is owned; Buy starts with Set, then pays through the hub
 * and writes the owned flag and the equipped index. Both depend on the store keys built here from
 * the car's prefix, so ownership is kept per car.
 */
#include "garage/ItemListWheelsTires.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "garage/WheelsTiresCarController.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "shop/UI_SingleShopController.h"

void ItemListWheelsTires::Describe(FieldVisitor& f) {
  f("icon", icon);
  f("priceText", priceText);
  f("buttonBuy", buttonBuy);
  f("count", count);
  f("type", type);
  f("price", price);
}

// For prefix "A", type 1 and count 3 the flag is "AtireOpen3" and the equipped key is "Atire"; any
// type other than 1 uses the disk names. Saved progress depends on these spellings.
std::string ItemListWheelsTires::FlagKey(const std::string& c) const {
  return c + (type == 1 ? "tireOpen" : "diskOpen") + std::to_string(count);
}
std::string ItemListWheelsTires::EquippedKey(const std::string& c) const { return c + (type == 1 ? "tire" : "disk"); }
// Item 0 counts as owned on every car without a stored flag.
bool ItemListWheelsTires::Owned(const std::string& c) const {
  return count == 0 || ProgressStore::GetBool(FlagKey(c), false);
}

void ItemListWheelsTires::Set() {
  // Only the dressed wheels of the garage car: the catalogues are DiskTire objects too.
  WheelsTiresCarController* car = WheelsTiresCarController::instance.Get();
  if (car == nullptr) {
    Log::Warning("ItemListWheelsTires: no garage car to show item {} on", count);
    return;
  }
  car->ShowOnWheels(type, count);
  const std::string c = car->KeyPrefix();
  if (Owned(c)) ProgressStore::SetInt(EquippedKey(c), count);
  ProgressStore::Save();
  Log::Debug("Set");
}

void ItemListWheelsTires::Buy() {
  Set();
  WheelsTiresCarController* car = WheelsTiresCarController::instance.Get();
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  // The car is tested before hub->Buy, so no payment is tried when there is no prefix to store the
  // purchase under. Any failed condition leads to the shop branch.
  if (car != nullptr && hub != nullptr && hub->Buy(price)) {
    UI_Garage_controller::SetShown(buttonBuy, false);
    if (AnalyticEvents::instance)
      AnalyticEvents::instance->Coins(price, "", type == 1 ? "upgrade_tire" : "upgrade_disk");
    const std::string c = car->KeyPrefix();
    ProgressStore::SetBool(FlagKey(c), true);
    // Set could not store this index while the item was still unowned, so it is written here, and
    // saved before the upload is asked for.
    ProgressStore::SetInt(EquippedKey(c), count);
    ProgressStore::Save();
    if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
  } else if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
    shop->OpenMainWindow();
    shop->OpenWindow("coins");
  }
  Log::Debug("Buy");
}

DUSTLINE_METHOD(ItemListWheelsTires, Set)
DUSTLINE_METHOD(ItemListWheelsTires, Buy)
DUSTLINE_COMPONENT(ItemListWheelsTires)
