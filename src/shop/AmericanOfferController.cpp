/*
 * Runs one timed offer from a stored end time. Init derives `active` from that time and the saved
 * "americanOffer" flag, then brings the button, the queue entry and the prices into line. Tick
 * counts down while `active` holds and closes the offer when time runs out. Init may run many
 * times, since the queue's reset calls it too.
 */
#include "shop/AmericanOfferController.h"

#include "core/stores/ProgressStore.h"
#include "platform/ui.h"
#include "shop/ActiveOffersController.h"
#include "shop/IAPManager.h"
#include "shop/OfferEndTime.h"

AmericanOfferController::~AmericanOfferController() {
  if (instance.Get() == this) instance = nullptr;
}

void AmericanOfferController::Describe(FieldVisitor& f) {
  f("window", window);
  f("btn", btn);
  f("timers", timers);
  f("price", price);
  f("oldPrice", oldPrice);
}

void AmericanOfferController::Start() {
  instance = this;
  Init();
}

void AmericanOfferController::Init() {
  closeOfferTime = OfferEndTime::StampOnce("timeCloseAmericanOffer", 259200);
  active = closeOfferTime > OfferEndTime::Now() && !ProgressStore::GetBool("americanOffer", false);
  // The remove branch matters on a repeated Init: it takes out a window queued earlier, once
  // "americanOffer" has been set.
  if (active) ActiveOffersController::Add(window.Get());
  else ActiveOffersController::Remove(window.Get());
  if (btn) btn->SetActive(active);
  SetPrice();
}

void AmericanOfferController::SetPrice() {
  IAPManager* iap = IAPManager::instance;
  if (!iap) return;
  const std::string p = iap->GetPriceID("AMERICANCARS");
  if (price) price->text = p;
  // The old price is five times the current one, so 2 shows as 10; without a known price the old
  // text stays.
  if (p != "N/A" && oldPrice) oldPrice->text = iap->GetStringCurrencyPrice(iap->GetPriceIDDecimal("AMERICANCARS") * 5);
}

void AmericanOfferController::Update() { Tick(); }

void AmericanOfferController::Tick() {
  if (!active) return;
  const int64_t left = closeOfferTime - OfferEndTime::Now();
  if (left <= 0) {
    // Ended while the menu is open: hidden now rather than counting below zero.
    active = false;
    if (btn) btn->SetActive(false);
    if (window) window->SetActive(false);
    ActiveOffersController::Remove(window.Get());
    return;
  }
  for (const auto& t : timers)
    if (t) t->text = OfferEndTime::Countdown(left);
}

void AmericanOfferController::Buy() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("AMERICANCARS");
}

DUSTLINE_COMPONENT(AmericanOfferController)
DUSTLINE_METHOD(AmericanOfferController, Buy)
