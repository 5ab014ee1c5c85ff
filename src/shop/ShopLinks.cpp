/*
 * Forwards the shop's requests to the hub, showroom, offers, analytics and cloud save, checking
 * here that each singleton exists so callers need no checks of their own. An absent target makes
 * the call do nothing. Nothing is stored here; each function reads the current instance when
 * called, so it follows windows that come and go.
 */
#include "shop/ShopLinks.h"

#include "core/CarsList.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "shop/AmericanOfferController.h"
#include "shop/BeginOfferController.h"
#include "shop/OfferCarManager.h"

void ShopLinks::HubSetPrice() {
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->SetPrice();
}

// The car list is sorted before the showroom and carousel are refreshed. The showroom step is
// skipped while the multiplayer menu is on screen; the carousel calls are made either way.
void ShopLinks::RefreshCarViews() {
  if (CarsList::instance) CarsList::instance->SetupCarsSorted();
  // Only active objects are found: the multiplayer menu on screen.
  const bool menuOnScreen = Object::FindObjectOfType<UIMP_MainMenu>() != nullptr;
  if (GarageController::instance && !menuOnScreen) GarageController::instance->ChangeCar3(0, false);
  GarageLinks::CarouselInit();
  GarageLinks::CarouselSpin(-1);
}

void ShopLinks::RefreshAfterPurchase() {
  if (GarageController::instance) GarageController::instance->GetUpgrade();
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->UpdateMPText();
}

void ShopLinks::PlaySound(const std::string& name) { GarageLinks::PlaySound(name); }

void ShopLinks::BeginOfferInit() {
  if (BeginOfferController::instance) BeginOfferController::instance->Init();
}
// The hub's button and the offer's own display belong to different objects, so either part is
// hidden even if the other is absent.
void ShopLinks::HideStarterOffers() {
  if (UI_Garage_controller::instance) UI_Garage_controller::SetShown(UI_Garage_controller::instance->btnBeginOffer, false);
  if (BeginOfferController::instance) BeginOfferController::instance->HideStarter();
}
void ShopLinks::OfferCarsInit() {
  if (OfferCarManager::instance) OfferCarManager::instance->Initialization();
}
void ShopLinks::HideOfferCarWindows() {
  if (OfferCarManager* offers = OfferCarManager::instance) {
    UI_Garage_controller::SetShown(offers->windowOffer, false);
    UI_Garage_controller::SetShown(offers->windowOfferAllCars, false);
  }
}
void ShopLinks::AmericanOfferInit() {
  if (AmericanOfferController::instance) AmericanOfferController::instance->Init();
}

// An empty reason marks a change that should not be reported, and the event is dropped.
void ShopLinks::Exp(int amount, const std::string& reason) {
  if (AnalyticEvents::instance && !reason.empty()) AnalyticEvents::instance->EXP(amount, reason);
}
// Unlike Exp, Dollars and Coins, this has no filter on an empty reason, because spending passes ""
// there and names the purchase in spend, as ShopController::clickBuyCoins does with
// "shop_dollars0".
void ShopLinks::Gold(int amount, const std::string& reason, const std::string& spend) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->Gold(amount, reason, spend);
}
void ShopLinks::Dollars(int amount, const std::string& reason) {
  if (AnalyticEvents::instance && !reason.empty()) AnalyticEvents::instance->Dollars(amount, reason);
}
void ShopLinks::Coins(int amount, const std::string& reason) {
  if (AnalyticEvents::instance && !reason.empty()) AnalyticEvents::instance->Coins(amount, reason);
}
void ShopLinks::Car(const std::string& car, const std::string& reason) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->Car(car, reason);
}

// Callers save locally first, as clickBuyCoins does, and then push.
void ShopLinks::PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}
