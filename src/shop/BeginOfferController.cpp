/*
 * Decides which of three timed offers are live and keeps their buttons, windows, prices and
 * countdowns in step. Start counts the visit and schedules Init, which stamps missing end times,
 * reloads them and runs the three checks; each check also sets its button and queues its window.
 * Tick only counts down and switches offers off, so turning one on takes another Init. Init is
 * re-entered through the queue's reset, which is why `opened` guards the automatic popup.
 */
#include "shop/BeginOfferController.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/ActiveOffersController.h"
#include "shop/IAPManager.h"
#include "shop/OfferEndTime.h"

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void SetAll(const std::vector<Ref<Text>>& texts, const std::string& value) {
  for (const auto& t : texts)
    if (t) t->text = value;
}
void SetAt(const std::vector<Ref<Text>>& texts, size_t i, const std::string& value) {
  if (i < texts.size() && texts[i]) texts[i]->text = value;
}
std::string PriceOf(const char* id) {
  return IAPManager::instance ? IAPManager::instance->GetPriceID(id) : "N/A";
}
// Multiplies the current price to get the crossed-out one: a price of 2 with factor 5 gives 10.
// Callers test for "N/A" first.
std::string OldPrice(const char* id, int64_t factor) {
  IAPManager* iap = IAPManager::instance;
  return iap ? iap->GetStringCurrencyPrice(iap->GetPriceIDDecimal(id) * factor) : "";
}

}  // namespace

BeginOfferController::BeginOfferController() { RegisterMethod("Init", [this] { Init(); }); }

BeginOfferController::~BeginOfferController() {
  if (instance.Get() == this) instance = nullptr;
}

void BeginOfferController::Describe(FieldVisitor& f) {
  f("btnOpenOffer", btnOpenOffer);
  f("btnOpenOfferType2", btnOpenOfferType2);
  f("btnOpenBigOffer", btnOpenBigOffer);
  f("winOffer", winOffer);
  f("winOfferType2", winOfferType2);
  f("winBigOffer", winBigOffer);
  f("timers", timers);
  f("timersOfferType2", timersOfferType2);
  f("timersBigOffer", timersBigOffer);
  f("price", price);
  f("priceOld", priceOld);
  f("priceType2", priceType2);
  f("priceBig", priceBig);
  f("btnOldLocations", btnOldLocations);
  f("blockArea6", blockArea6);
}

void BeginOfferController::Awake() {
  instance = this;
  // The first design is the one in use; the others are only hidden or taken out of the queue. With
  // an empty list `curWinOffer` stays null, which Show accepts.
  if (!winOffer.empty()) curWinOffer = winOffer[0];
}

void BeginOfferController::Start() {
  // Shared with the seasonal event, which reads the same count.
  countOpenMenu = ProgressStore::GetInt("openMenu", 0) + 1;
  ProgressStore::SetInt("openMenu", countOpenMenu);
  ProgressStore::Save();
  Invoke("Init", 0.5f);
}

void BeginOfferController::Init() {
  exp = ProgressStore::GetInt("exp", 0);
  closeOfferTime = ProgressStore::GetLong("timeCloseOffer", 0);
  closeOfferTimeType2 = ProgressStore::GetLong("timeCloseOfferType2", 0);
  closeBigOffer = ProgressStore::GetLong("timeCloseBigOffer", 0);
  // On the very first run the starter's field is still 0, so the second
  // starter is stamped in the same pass.
  const bool starterNow = CheckOffer();
  OfferEndTime::StampOnce("timeCloseOffer", 86400);
  if (!starterNow) OfferEndTime::StampOnce("timeCloseOfferType2", 172800);
  OfferEndTime::StampOnce("timeCloseBigOffer", 172800);
  // Read again because the checks compare these fields, which still hold 0 for a time stamped just
  // above. With both starters stamped together, the first runs 24 hours and the second can take
  // over until hour 48.
  closeOfferTime = ProgressStore::GetLong("timeCloseOffer", 0);
  closeOfferTimeType2 = ProgressStore::GetLong("timeCloseOfferType2", 0);
  closeBigOffer = ProgressStore::GetLong("timeCloseBigOffer", 0);

  SetPrice();
  offerActive = CheckOffer();
  offerT2Active = CheckOfferType2();
  offerBigActive = CheckBigOffer();
  isInit = true;

  if (!opened && (countOpenMenu == 5 || countOpenMenu == 8)) {
    // Set first: the queue's reset calls Init again.
    opened = true;
    if (ActiveOffersController::instance) ActiveOffersController::instance->ResetList();
    OpenOffer();
  }
  if (!ProgressStore::GetBool("RateWindows", false) && ProgressStore::GetBool("SuccessRace", false) &&
      UI_Garage_controller::instance)
    UI_Garage_controller::SetShown(UI_Garage_controller::instance->winRate, true);
  // Visits count 1, 2 and so on up to 8, where 4 is stored instead; the next visit is then 5 and
  // pops up at once, followed by 6, 7 and 8 again. The reset sits after the popup test, which
  // needs to see the 8.
  if (countOpenMenu > 7) countOpenMenu = 4;
  ProgressStore::SetInt("openMenu", countOpenMenu);
  ProgressStore::Save();
  Show(btnOldLocations, ProgressStore::GetBool("starterPack", false));
  Show(blockArea6, !ProgressStore::GetBool("accessArea6", false));
}

// More than a test: while the starter is live, its window is taken out of the queue and appended
// again, so each call moves it behind the windows already waiting. When it is not live the queue
// is left as it is.
bool BeginOfferController::CheckOffer() {
  exp = ProgressStore::GetInt("exp", 0);
  const bool active =
      closeOfferTime > OfferEndTime::Now() && !ProgressStore::GetBool("starterPack", false) && exp <= 39998;
  if (active) {
    for (const auto& w : winOffer) ActiveOffersController::Remove(w.Get());
    ActiveOffersController::Add(curWinOffer.Get());
  }
  Show(btnOpenOffer, active);
  return active;
}

bool BeginOfferController::CheckOfferType2() {
  exp = ProgressStore::GetInt("exp", 0);
  const bool candidate =
      closeOfferTimeType2 > OfferEndTime::Now() && !ProgressStore::GetBool("starterPack", false) && exp <= 59999;
  // The second starter yields to the first, so the two are not live together. With 45000
  // experience the first is out (limit 39998) and the second still qualifies (limit 59999).
  // CheckOffer runs only for a candidate, because it also touches the queue and the first button.
  const bool active = candidate && !CheckOffer();
  Show(btnOpenOfferType2, active);
  if (active) ActiveOffersController::Add(winOfferType2.Get());
  return active;
}

bool BeginOfferController::CheckBigOffer() {
  exp = ProgressStore::GetInt("exp", 0);
  const bool active = closeBigOffer > OfferEndTime::Now() && !ProgressStore::GetBool("accessArea6", false);
  Show(btnOpenBigOffer, active);
  if (active) ActiveOffersController::Add(winBigOffer.Get());
  return active;
}

// Opens one offer by priority: starter, second starter, big offer. Windows of the other offers are
// hidden first.
void BeginOfferController::OpenOffer() {
  auto showFirst = [] {
    if (ActiveOffersController::instance) ActiveOffersController::instance->OpenNext(nullptr);
  };
  if (CheckOffer()) {
    Show(winOfferType2, false);
    Show(winBigOffer, false);
    // Shown directly, since CheckOffer has just moved it to the end of the queue and the first
    // entry there may belong to another offer.
    Show(curWinOffer, true);
  } else if (CheckOfferType2()) {
    for (const auto& w : winOffer) Show(w, false);
    Show(winBigOffer, false);
    showFirst();
  } else if (CheckBigOffer()) {
    for (const auto& w : winOffer) Show(w, false);
    Show(winOfferType2, false);
    showFirst();
  }
}

void BeginOfferController::OpenCurrentBeginOffer() { Show(curWinOffer, true); }

void BeginOfferController::Buy() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("START");
}
void BeginOfferController::BuyType2() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("START2");
}
void BeginOfferController::BuyBigOffer() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("BIGOFFER");
}
void BeginOfferController::BuySUVs() {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked("SUVs");
}

void BeginOfferController::SetPrice() {
  // Without this return PriceOf would answer "N/A" and overwrite the texts already shown.
  if (!IAPManager::instance) return;
  const std::string start = PriceOf("START");
  SetAll(price, start);
  if (start != "N/A") SetAll(priceOld, OldPrice("START", 5));
  const std::string second = PriceOf("START2");
  SetAt(priceType2, 0, second);
  if (second != "N/A") SetAt(priceType2, 1, OldPrice("START2", 5));
  const std::string big = PriceOf("BIGOFFER");
  SetAt(priceBig, 0, big);
  if (big != "N/A") SetAt(priceBig, 1, OldPrice("BIGOFFER", 2));
}

void BeginOfferController::SetABTest(const ABTest* test) {
  (void)test;
  Log::Debug("BeginOfferController: window-offer test applied; the first design stays");
}

void BeginOfferController::HideStarter() {
  Show(btnOpenOffer, false);
  for (const auto& w : winOffer) {
    Show(w, false);
    ActiveOffersController::Remove(w.Get());
  }
}

void BeginOfferController::Update() { Tick(); }

void BeginOfferController::Tick() {
  // Until Init has run the end times are 0 and the checks have not been made.
  if (!isInit) return;
  // The store may become ready after Init, so prices are asked for again each frame while the
  // first text still reads "N/A".
  if (!price.empty() && price[0] && price[0]->text == "N/A") SetPrice();
  const int64_t now = OfferEndTime::Now();
  if (offerActive) {
    // `exp` is the value the checks last read; Tick does not read the store itself.
    if (now > closeOfferTime || exp >= 40000) {
      // Hidden for good this visit; the other two countdowns go on.
      HideStarter();
      offerActive = false;
    } else {
      SetAll(timers, OfferEndTime::Countdown(closeOfferTime - now));
    }
  }
  if (offerT2Active) {
    if (now > closeOfferTimeType2) {
      Show(btnOpenOfferType2, false);
      Show(winOfferType2, false);
      offerT2Active = false;
    } else {
      SetAll(timersOfferType2, OfferEndTime::Countdown(closeOfferTimeType2 - now));
    }
  }
  if (offerBigActive) {
    if (now > closeBigOffer) {
      Show(btnOpenBigOffer, false);
      Show(winBigOffer, false);
      offerBigActive = false;
    } else {
      SetAll(timersBigOffer, OfferEndTime::Countdown(closeBigOffer - now));
    }
  }
}

DUSTLINE_COMPONENT(BeginOfferController)
DUSTLINE_METHOD(BeginOfferController, Init)
DUSTLINE_METHOD(BeginOfferController, OpenCurrentBeginOffer)
DUSTLINE_METHOD(BeginOfferController, Buy)
DUSTLINE_METHOD(BeginOfferController, BuyType2)
DUSTLINE_METHOD(BeginOfferController, BuyBigOffer)
DUSTLINE_METHOD(BeginOfferController, BuySUVs)
