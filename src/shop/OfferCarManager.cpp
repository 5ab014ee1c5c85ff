/*
 * Rotates a single offer among the offer cars the player does not own. The product id and end time
 * live in ProgressStore, so a running offer carries on after a restart. Start schedules
 * Initialization, which rebuilds the candidates, settles which one is current and fills the
 * widgets; Tick then runs the countdown, asks again for missing prices and calls Initialization
 * once the time is over. `isInit` keeps Tick idle until an offer is settled. Purchases are passed
 * to IAPManager by product id, and ownership is read back from ProgressStore.
 */
#include "shop/OfferCarManager.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/ActiveOffersController.h"
#include "shop/BeginOfferController.h"
#include "shop/IAPManager.h"
#include "shop/OfferEndTime.h"

#include <algorithm>

namespace {
// Twelve hours in seconds, the unit of OfferEndTime::Now.
constexpr int64_t kPeriod = 43200;

// This helper and the two below skip unassigned references, so a scene may leave out some of the
// widgets.
void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void SetText(const Ref<Text>& t, const std::string& value) {
  if (t) t->text = value;
}
void SetSprite(const Ref<Image>& i, const std::string& sprite) {
  if (i) i->sprite = sprite;
}
}  // namespace

OfferCarManager::OfferCarManager() { RegisterMethod("Initialization", [this] { Initialization(); }); }

OfferCarManager::~OfferCarManager() {
  // Only the registered copy clears the pointer; a newer one that took over in Awake stays
  // registered.
  if (instance.Get() == this) instance = nullptr;
}

void OfferCarManager::Describe(FieldVisitor& f) {
  f("windowOffer", windowOffer);
  f("windowOfferAllCars", windowOfferAllCars);
  f("btn_offerMainMenu", btn_offerMainMenu);
  f("btn_shop_offer", btn_shop_offer);
  f("image_offer", image_offer);
  f("image_btnOffer", image_btnOffer);
  f("image_btnOffer_shop", image_btnOffer_shop);
  f("image_carIcon", image_carIcon);
  f("txt_timers", txt_timers);
  f("txt_price", txt_price);
  f("txt_price_shop", txt_price_shop);
  f("txt_priceWithoutOffer", txt_priceWithoutOffer);
  f("txt_priceAllCars", txt_priceAllCars);
  f("txt_priceAllCarsX2", txt_priceAllCarsX2);
  f("txt_nameCar", txt_nameCar);
  f("txt_nameCar_shop", txt_nameCar_shop);
}

void OfferCarManager::Awake() { instance = this; }

void OfferCarManager::Start() {
  instance = this;
  // An offer car was bought before this Start. CheckAllOffer wants both values at 1, so the bundle
  // waits for a start of this component after the purchase.
  if (ProgressStore::GetInt("showallOfferCars", 0) == 1 && ProgressStore::GetInt("showallOfferCarsMainMenu", 0) == 0) {
    ProgressStore::SetInt("showallOfferCarsMainMenu", 1);
    ProgressStore::Save();
  }
  Invoke("Initialization", 1.0f);
}

const OfferCarItem* OfferCarManager::Current() const {
  return IAPManager::instance && !curOffer.empty() ? IAPManager::instance->FindOffer(curOffer) : nullptr;
}

// Chooses by the seconds left, `d`. A running offer keeps its car and end time, an expired one
// gives way to the next candidate with a new period, and with nothing stored the first candidate
// starts.
void OfferCarManager::Initialization() {
  offers.clear();
  if (IAPManager::instance)
    for (const OfferCarItem& o : IAPManager::instance->offers)
      if (!o.car.empty() && !ProgressStore::GetBool(o.car, false)) offers.push_back(o.ID);
  if (offers.empty()) {
    Show(windowOffer, false);
    Show(btn_shop_offer, false);
    Show(btn_offerMainMenu, false);
    isInit = false;
    return;
  }
  curOffer = ProgressStore::GetString("curCarOffer", "");
  activeTime = ProgressStore::GetLong("timeCloseCarOffer", 0);
  const int64_t now = OfferEndTime::Now();
  const int64_t d = activeTime - now;
  const auto found = std::find(offers.begin(), offers.end(), curOffer);
  const int size = int(offers.size());
  if (d > 0 && !curOffer.empty()) {
    // When the current car has just been bought it is no longer found, and the old index now names
    // its successor: with A, B, C and B bought, index 1 is C, which takes over the remaining time.
    // If the last one was bought, the index wraps to 0.
    if (found != offers.end()) {
      countOffer = int(found - offers.begin());
      isInit = true;
    }
    if (countOffer >= size) countOffer = 0;
    if (!isInit) {
      // The current car was bought or withdrawn before anything was located on
      // this screen: a new period starts with the first candidate.
      ProgressStore::SetString("curCarOffer", "");
      ProgressStore::SetLong("timeCloseCarOffer", 0);
      ProgressStore::Save();
      // Goes one level deep: with the stored id emptied, the second run takes the last branch.
      Initialization();
      return;
    }
  } else if (d < 0 && !curOffer.empty()) {
    // One past the expired car, wrapped below: after the last of three, 2 + 1 = 3 becomes 0.
    if (found != offers.end()) countOffer = int(found - offers.begin()) + 1;
    else if (!isInit) countOffer = 0;
    if (countOffer >= size) countOffer = 0;
    isInit = true;
    activeTime = now + kPeriod;
    ProgressStore::SetLong("timeCloseCarOffer", activeTime);
  } else {
    countOffer = 0;
    isInit = true;
    activeTime = now + kPeriod;
    ProgressStore::SetLong("timeCloseCarOffer", activeTime);
  }
  // The index is in range here, since an empty list returned early and the branches reset an index
  // beyond the end.
  curOffer = offers[size_t(countOffer)];
  ProgressStore::SetString("curCarOffer", curOffer);
  ProgressStore::Save();

  if (const OfferCarItem* item = Current()) {
    SetSprite(image_offer, item->spriteWin);
    const CarSettings* settings = CarsList::instance ? CarsList::instance->GetCarSettings(item->car) : nullptr;
    const std::string icon = settings ? settings->icon : "";
    const std::string name = settings ? settings->name : item->car;
    SetSprite(image_btnOffer, icon);
    SetSprite(image_btnOffer_shop, icon);
    SetSprite(image_carIcon, icon);
    SetText(txt_nameCar, name);
    SetText(txt_nameCar_shop, name);
  }
  FillPrices();
  ActiveOffersController::Add(windowOffer.Get());
  CheckAllOffer();
}

void OfferCarManager::FillPrices() {
  IAPManager* iap = IAPManager::instance;
  if (!iap) return;
  const std::string p = iap->GetPriceID(curOffer);
  SetText(txt_price, p);
  SetText(txt_price_shop, p);
  SetText(txt_priceAllCars, iap->GetPriceID("ALLOFFERCARS"));
  // Without a price the doubled figures would come from 0, so the old texts stay until Tick asks
  // again.
  if (p != "N/A") {
    // The price without the offer is shown as twice the current one: 4990000 becomes 9980000, or
    // 9.98.
    SetText(txt_priceWithoutOffer, iap->GetStringCurrencyPrice(iap->GetPriceIDDecimal(curOffer) * 2));
    SetText(txt_priceAllCarsX2, iap->GetStringCurrencyPrice(iap->GetPriceIDDecimal("ALLOFFERCARS") * 2));
  }
}

void OfferCarManager::CheckAllOffer() {
  if (ProgressStore::GetInt("showallOfferCars", 0) != 1 || ProgressStore::GetInt("showallOfferCarsMainMenu", 0) != 1)
    return;
  for (const char* car : {"HeavyDuty", "BigRadioCar", "LuxaryHMR"})
    if (ProgressStore::GetBool(car, false)) return;
  // Stored before the window opens, so the bundle is shown once; GrantPurchase leaves a 2 alone.
  ProgressStore::SetInt("showallOfferCars", 2);
  ProgressStore::Save();
  Show(windowOffer, false);
  Show(windowOfferAllCars, true);
  if (BeginOfferController* begin = BeginOfferController::instance)
    for (const auto& w : begin->winOffer) Show(w, false);
}

void OfferCarManager::Buy() {
  const std::string id = ProgressStore::GetString("curCarOffer", "");
  if (id.empty()) {
    Log::Warning("OfferCarManager: no car is on offer; nothing bought");
    return;
  }
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked(id);
}

void OfferCarManager::BuyAllCar() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("ALLOFFERCARS");
}

void OfferCarManager::Update() { Tick(); }

void OfferCarManager::Tick() {
  if (!isInit) return;
  // The store may become ready after Initialization has run; this fills the prices in as soon as
  // it answers.
  if (txt_price && txt_price->text == "N/A" && !curOffer.empty()) FillPrices();
  const int64_t now = OfferEndTime::Now();
  // Strictly later, so Initialization sees a negative remainder and moves on to the next car. At
  // exactly 0 it would start over with the first one.
  if (now > activeTime) {
    isInit = false;
    Show(btn_offerMainMenu, false);
    Show(btn_shop_offer, false);
    Initialization();
    return;
  }
  Show(btn_offerMainMenu, true);
  Show(btn_shop_offer, true);
  // The bundle window wins over the single offer: while it is open, the other is hidden on every
  // tick.
  if (windowOfferAllCars && windowOfferAllCars->ActiveInHierarchy()) Show(windowOffer, false);
  const std::string countdown = OfferEndTime::Countdown(activeTime - now);
  for (const auto& t : txt_timers) SetText(t, countdown);
}

DUSTLINE_COMPONENT(OfferCarManager)
DUSTLINE_METHOD(OfferCarManager, Initialization)
DUSTLINE_METHOD(OfferCarManager, Buy)
DUSTLINE_METHOD(OfferCarManager, BuyAllCar)
