/*
 * Runs a set of timed offers that can start one another. Init checks each offer once: a running,
 * unowned one is filled and marked active, while an ended or owned one is hidden and its
 * successors are activated, which checks them in turn. Activation flag, end time and window index
 * are stored under "OC_" keys followed by the offer's id, so they outlast the scene. Tick only
 * counts down and hides what runs out. Pass and `visited` keep a chain of successors from running
 * in circles.
 */
#include "shop/OffersController.h"

#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "shop/IAPManager.h"
#include "shop/OfferEndTime.h"
#include "shop/UIOfferData.h"

namespace {
void Show(UIOfferData* o, bool shown) {
  if (o) o->gameObject->SetActive(shown);
}

// Marks one check pass; the outermost one clears the visited ids when it ends.
struct Pass {
  int& depth;
  std::set<std::string>& visited;
  Pass(int& d, std::set<std::string>& v) : depth(d), visited(v) {
    // Nested checks share the caller's set; clearing it at a deeper level would forget the offers
    // already seen.
    if (depth++ == 0) visited.clear();
  }
  ~Pass() {
    if (--depth == 0) visited.clear();
  }
};
}  // namespace

void Offer::Describe(FieldVisitor& f) {
  f("name", name);
  f("ID", ID);
  f("windows", windows);
  f("curWindow", curWindow);
  f("buttons", buttons);
  f("time", time);
  f("autoActivate", autoActivate);
  f("valueSale", valueSale);
  f("nextOfferID", nextOfferID);
}

OffersController::OffersController() { RegisterMethod("Init", [this] { Init(); }); }

OffersController::~OffersController() {
  if (instance.Get() == this) instance = nullptr;
}

void OffersController::Describe(FieldVisitor& f) { f("offers", offers); }

std::vector<std::string> OffersController::Problems() const {
  std::vector<std::string> out;
  for (const Offer& o : offers) {
    // Same range as ChainFactor accepts, where 100 has no old price.
    if (o.valueSale < 0 || o.valueSale > 99)
      out.push_back("offer \"" + o.name + "\" (" + o.ID + "): valueSale " + std::to_string(o.valueSale) +
                    " is not 0..99");
    if (o.time < 1) out.push_back("offer \"" + o.name + "\" (" + o.ID + "): time must be at least one hour");
  }
  return out;
}

void OffersController::Awake() { instance = this; }

void OffersController::CheckContent(const std::function<void(const std::string&)>& report) {
  for (const std::string& p : Problems()) report(p);
}

void OffersController::Start() { Invoke("Init", 2.0f); }

void OffersController::Init() {
  if (isInit) return;
  isInit = true;
  Pass pass(passDepth, visited);
  for (Offer& o : offers) CheckOffer(o);
}

// Can return null, for an offer without windows or for an unassigned entry, so callers test the
// result. An index outside the list is reset to 0 in the offer itself, which keeps the warning
// from repeating on each tick.
UIOfferData* OffersController::Window(Offer& offer) {
  if (offer.windows.empty()) return nullptr;
  if (offer.curWindow < 0 || offer.curWindow >= int(offer.windows.size())) {
    Log::Warning("OffersController: offer {} has no window {}; the first one is used", offer.ID, offer.curWindow);
    offer.curWindow = 0;
  }
  return offer.windows[size_t(offer.curWindow)].Get();
}

// Leaves the stored keys alone: the activation and end time remain for the next visit.
void OffersController::Hide(Offer& offer) {
  offer.active = false;
  for (const auto& w : offer.windows) Show(w.Get(), false);
  for (const auto& b : offer.buttons) Show(b.Get(), false);
}

void OffersController::CheckOffer(Offer& offer) {
  Pass pass(passDepth, visited);
  // Entered before the successors are opened, so a chain leading back to this offer finds it
  // already visited.
  visited.insert(offer.ID);
  const int64_t now = OfferEndTime::Now();
  if (offer.autoActivate) {
    ProgressStore::SetBool("OC_active" + offer.ID, true);
    ProgressStore::Save();
  } else if (!ProgressStore::GetBool("OC_active" + offer.ID, false)) {
    Hide(offer);
    return;
  }
  // The hours become seconds, so 24 gives 86400. The stamp is written once: later visits do not
  // prolong the offer, and an ended one stays ended.
  offer.closeTime = OfferEndTime::StampOnce("OC_timeClose" + offer.ID, int64_t(offer.time) * 3600);
  const bool running = offer.closeTime > now;
  // Before the store is ready nothing reads as owned.
  const bool owned = IAPManager::instance && IAPManager::instance->IsOwned(offer.ID);
  if (running && !owned) {
    Fill(offer);
    offer.active = true;
    return;
  }
  // Reached again on each visit while the offer is over or owned, so its successors are activated
  // again too, with their own end times kept.
  Hide(offer);
  OpenNext(offer);
}

void OffersController::Fill(Offer& offer) {
  offer.curWindow = ProgressStore::GetInt("OC_curWindow" + offer.ID, 0);
  IAPManager* iap = IAPManager::instance;
  const std::string price = iap ? iap->GetPriceID(offer.ID) : "N/A";
  const int64_t micros = iap ? iap->GetPriceIDDecimal(offer.ID) : 0;
  // At a discount of 50 the factor is 2, so a price of 990000 gives an old price of 1980000. It is
  // 0 while the store is not ready.
  const std::string old =
      iap ? iap->GetStringCurrencyPrice(micros * OfferEndTime::ChainFactor(offer.valueSale)) : "0";
  if (UIOfferData* w = Window(offer)) w->SetTexts(price, old);
  for (const auto& b : offer.buttons) {
    if (!b) continue;
    b->ID = offer.ID;
    b->gameObject->SetActive(true);
    b->SetTexts(price, old);
  }
  // Windows get their id but are not shown here; OpenOffer does that. Buttons appear at once.
  for (const auto& w : offer.windows)
    if (w) w->ID = offer.ID;
}

void OffersController::ActivateOffer(const std::string& id, int window, bool show) {
  Pass pass(passDepth, visited);
  ProgressStore::SetBool("OC_active" + id, true);
  // Stored before the check because Fill reads the window index back from here.
  ProgressStore::SetInt("OC_curWindow" + id, window);
  ProgressStore::Save();
  // An id checked already in this pass is stored active but not checked again:
  // a chain naming an earlier offer ends here.
  if (!visited.count(id))
    for (Offer& o : offers)
      if (o.ID == id) CheckOffer(o);
  // Comes last, since OpenOffer shows only offers the check has marked active; an ended or owned
  // one stays closed.
  if (show) OpenOffer(id);
}

void OffersController::OpenNext(const Offer& offer) {
  const std::vector<std::string> next = offer.nextOfferID;  // checks may touch the list's owner
  for (const std::string& id : next) ActivateOffer(id, 0, false);
}

void OffersController::OpenOffer(const std::string& id) {
  for (Offer& o : offers)
    if (o.active && o.ID == id) Show(Window(o), true);
}

void OffersController::Update() { Tick(); }

void OffersController::Tick() {
  const int64_t now = OfferEndTime::Now();
  for (Offer& o : offers) {
    if (!o.active) continue;
    // The counterpart of `closeTime > now` in CheckOffer: at the exact second both treat the offer
    // as ended.
    if (o.closeTime <= now) {
      // Its successors start at the next visit's check.
      Hide(o);
      continue;
    }
    const std::string countdown = OfferEndTime::Countdown(o.closeTime - now);
    if (UIOfferData* w = Window(o)) w->SetTimer(countdown);
    for (const auto& b : o.buttons)
      if (b) b->SetTimer(countdown);
  }
}

DUSTLINE_COMPONENT(OffersController)
