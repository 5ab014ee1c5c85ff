/*
 * Passes clicks on an offer's window or button to the store or the offers controller, using the
 * product id it was given, and writes the texts it is handed. It keeps no price or time of its
 * own.
 */
#include "shop/UIOfferData.h"

#include "platform/ui.h"
#include "shop/IAPManager.h"
#include "shop/OffersController.h"

void UIOfferData::Describe(FieldVisitor& f) {
  f("price", price);
  f("priceMulty", priceMulty);
  f("timer", timer);
  f("ID", ID);
}

void UIOfferData::Click_Buy() {
  if (!ID.empty() && IAPManager::instance) IAPManager::instance->OnPurchaseClicked(ID);
}

void UIOfferData::Click_Open() {
  if (!ID.empty() && OffersController::instance) OffersController::instance->OpenOffer(ID);
}

// Each list may hold several labels, all given the same text; empty slots are skipped.
void UIOfferData::SetTexts(const std::string& priceText, const std::string& oldPriceText) {
  for (const auto& t : price)
    if (t) t->text = priceText;
  for (const auto& t : priceMulty)
    if (t) t->text = oldPriceText;
}

void UIOfferData::SetTimer(const std::string& countdown) {
  for (const auto& t : timer)
    if (t) t->text = countdown;
}

DUSTLINE_COMPONENT(UIOfferData)
DUSTLINE_METHOD(UIOfferData, Click_Buy)
DUSTLINE_METHOD(UIOfferData, Click_Open)
