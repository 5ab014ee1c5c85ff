// IAPManager: what each product grants, when bought and when applied again at
// start or after a restore.

#include "shop/IAPManager.h"

#include "core/CarsList.h"
#include "core/Currency.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/ShopController.h"
#include "shop/ShopLinks.h"
#include "shop/UI_SingleShopController.h"

#include <array>

namespace {

// Ties a product id to the save key raised for it and to the CarsList vector naming its cars. The
// member pointer lets the table exist before any CarsList does; the live instance is looked up at
// the moment of the grant.
struct Pack {
  const char* id;
  const char* flag;
  std::vector<std::string> CarsList::*cars;
};
// The second column holds ProgressStore keys, so a spelling such as "TRACKTORsPack" has to stay as
// it is: a changed key would read as false in saves that already carry it.
const std::array<Pack, 4> kPacks = {{{"SUVs", "SUVsPack", &CarsList::suvNames},
                                     {"TRUCKs", "TRUCKsPack", &CarsList::truckNames},
                                     {"TRACTORs", "TRACKTORsPack", &CarsList::tractorNames},
                                     {"WARs", "WARsPack", &CarsList::warNames}}};
// The position is the index given to GoldOfPack, so "SMALL" is 0 and "EPIC" is 4. The loop in
// GrantPurchase counts to 5 and has to follow a change of length.
const char* const kGoldPacks[] = {"SMALL", "NORMAL", "MEDIUM", "BIG", "EPIC"};
struct CoinPack {
  const char* id;
  int money;
};
const CoinPack kCoinPacks[] = {
    {"NORMAL_SINGL", 15000}, {"MEDIUM_SINGL", 50000}, {"BIG_SINGL", 200000}, {"EPIC_SINGL", 500000}};
const std::vector<std::string> kStarterBlueprints = {"1975", "Accordion"};
const std::vector<std::string> kOnlineBlueprints = {"1975", "Accordion", "Offroad", "Pickup", "PickupTruck"};
const std::vector<std::string> kBigOfferCars = {"Raptor", "Conqueror", "Guardian"};
const std::vector<std::string> kAmericanCars = {"AmericanTruck", "MuscleCar", "Greenwood"};

// Null while no garage hub exists, so callers test it and the stored part of a grant goes through
// without one.
UI_Garage_controller* Hub() { return UI_Garage_controller::instance; }

// A copy of the starter list, empty without a CarsList; the starter product then still grants its
// experience, gold and blueprints.
std::vector<std::string> StarterCars() {
  return CarsList::instance ? CarsList::instance->start : std::vector<std::string>{};
}

void NewCarCheck() { PlayerInfoOffline::TryViewNewCar(); }

}  // namespace

// --- helpers ---

void IAPManager::ExpAtLeast(int amount, const std::string& reason) {
  // Tops experience up to a floor instead of adding a fixed sum: with 150000 and a floor of 200000
  // the missing 50000 is given, and from 200000 on nothing happens. That makes it repeatable on a
  // re-apply. The hub's own figure takes precedence over the stored one.
  const int exp = Hub() ? Hub()->exp : ProgressStore::GetInt("exp", 0);
  if (exp >= amount) return;
  PlayerInfo::SetCurrency(Currency::ExpSingle, true, amount - exp);
  ShopLinks::Exp(amount - exp, reason);
  changed = true;
}

void IAPManager::AddGold(int amount, const std::string& reason) {
  // Stops a pack index that GoldOfPack answers with 0. Unlike the experience floor, this adds on
  // each call, so a re-apply has to guard it with a stored flag. An empty reason skips the
  // ShopLinks call.
  if (amount <= 0) return;
  PlayerInfo::SetCurrency(Currency::Gold, true, amount);
  if (!reason.empty()) ShopLinks::Gold(amount, reason);
  changed = true;
}

void IAPManager::AddMPMoney(int amount, const std::string& reason) {
  PlayerInfo::SetCurrency(Currency::Money, true, amount);
  ShopLinks::Dollars(amount, reason);
  changed = true;
}

void IAPManager::AddBlueprints(const std::vector<std::string>& cars) {
  for (const std::string& name : cars) {
    std::shared_ptr<CarInfo> car = PlayerInfo::GetCarProgress(name, true);
    if (!car) continue;  // logged by the profile
    // Adds 20 on each call, so 30 becomes 50 and a second call makes it 70. The record is then
    // handed back to the profile through SetCarProgress. A car without a record is skipped and the
    // others still get theirs.
    car->crafts += 20;
    PlayerInfo::SetCarProgress(*car);
    changed = true;
  }
}

void IAPManager::Own(const std::string& car, const std::string& reason) {
  if (car.empty()) return;
  // Ownership is a boolean stored under the car's name. It has to be read before the write below,
  // or `changed` could not tell a new car from one already owned, and Reapply would miss that it
  // has something to save.
  if (!ProgressStore::GetBool(car, false)) changed = true;
  ProgressStore::SetBool(car, true);
  if (!reason.empty()) ShopLinks::Car(car, reason);
}

void IAPManager::Flag(const std::string& key) {
  // Same order as in Own: compare first, then write, so a flag that is already up does not count
  // as a change.
  if (!ProgressStore::GetBool(key, false)) changed = true;
  ProgressStore::SetBool(key, true);
}

void IAPManager::HubRefresh() {
  UI_Garage_controller* hub = Hub();
  if (!hub) return;
  hub->SetExpMirror(ProgressStore::GetInt("exp", 0));
  UI_Garage_controller::SetShown(hub->lockCar, false);
  UI_Garage_controller::SetShown(hub->btnPlay, true);
  UI_Garage_controller::SetShown(hub->panelUpg, true);
  ShopLinks::PlaySound(opened);
}

void IAPManager::UnlockMaps() {
  if (UI_Garage_controller* hub = Hub()) UI_Garage_controller::SetShown(hub->btnUnlockMaps, false);
  // The levels are stored even without a hub; only the button and the window refresh around this
  // loop need one. The keys run from "openlevel_1" to "openlevel_6".
  for (int i = 1; i <= 6; ++i) Flag("openlevel_" + std::to_string(i));
  if (UI_Garage_controller* hub = Hub(); hub && UI_Garage_controller::IsShown(hub->winLevels)) {
    // Closed and opened again, so the window reads the opened levels.
    hub->winLevels->SetActive(false);
    hub->winLevels->SetActive(true);
  }
}

// --- a completed purchase ---

void IAPManager::CompletePurchase(const StoreProduct& product) {
  // Runs for whatever product was bought, a gold pack as well as "ADS", and before the button
  // further down reads the flag.
  ProgressStore::SetBool("DisableAds", true);
  // The profile as stored, so the grant adds to what the store holds.
  PlayerInfo::Load("");
  GrantPurchase(product.definition.id, product);
  if (UI_Garage_controller* hub = Hub()) UI_Garage_controller::SetShown(hub->btnDisableAds, !ProgressStore::GetBool("DisableAds", false));
  PlayerInfo::Load("");
  ShopLinks::RefreshAfterPurchase();
  if (UI_SingleShopController::instance) UI_SingleShopController::instance->UpdateStatusCars();
  // Counted before Save and PushSave, so the pushed save already includes this purchase.
  ProgressStore::SetInt("pays", ProgressStore::GetInt("pays", 0) + 1);
  ProgressStore::Save();
  ShopLinks::PushSave();
  if (UI_SingleShopController::instance) UI_SingleShopController::instance->UpdatePackWindow();
}

// Picks the grant by product id. Fixed ids are compared first, then the offer cars, and the tables
// of packs, gold and coins last, so an offer car is found only under an id that no earlier branch
// takes. `product` is needed only for the title and description shown after a gold purchase.
void IAPManager::GrantPurchase(const std::string& id, const StoreProduct& product) {
  if (id == "CARS") {
    ExpAtLeast(200000, "");
    HubRefresh();
  } else if (id == "ADS") {
    if (Hub()) UI_Garage_controller::SetShown(Hub()->buyedAds, true);
  } else if (id == "MAPS") {
    UnlockMaps();
  } else if (id == "START" || id == "START2") {
    // Both starters share one branch. The second adds the Sandking and has an experience floor of
    // 60000 instead of 40000; the 2000 gold and the blueprints are equal.
    const bool second = id == "START2";
    const std::string reason = second ? "starter_kit2" : "starter_kit";
    if (second) Own("Sandking", "offer_starter_kit");
    for (const std::string& car : StarterCars()) Own(car, "offer_starter_kit");
    // ApplyOwned tests this flag, so a starter granted here does not pay its gold and blueprints
    // again at the next start.
    Flag("starterPack");
    ExpAtLeast(second ? 60000 : 40000, reason);
    AddGold(2000, reason);
    AddBlueprints(kStarterBlueprints);
    HubRefresh();
    ShopLinks::BeginOfferInit();
    if (!second) ShopLinks::HideStarterOffers();
    NewCarCheck();
  } else if (id == "BIGOFFER") {
    for (const std::string& car : kBigOfferCars) Own(car, "offer_BIGOFFER");
    Flag("accessArea6");
    ShopLinks::BeginOfferInit();
    NewCarCheck();
  } else if (id == "ONLINE") {
    // Guards the gold, money and blueprints below against being paid again by ApplyOwned.
    Flag("onlinePack");
    AddGold(5000, "ONLINE");
    AddMPMoney(200000, "ONLINE");
    AddBlueprints(kOnlineBlueprints);
  } else if (id == "AMERICANCARS") {
    for (const std::string& car : kAmericanCars) Own(car, "offer_AMERICANCARS");
    Flag("americanOffer");
    NewCarCheck();
    ShopLinks::AmericanOfferInit();
  } else if (id == "ALLOFFERCARS") {
    for (const OfferCarItem& o : offers) Own(o.car, "offer_" + o.ID);
    ShopLinks::OfferCarsInit();
    ShopLinks::HideOfferCarWindows();
    NewCarCheck();
  } else if (const OfferCarItem* offer = FindOffer(id)) {
    Own(offer->car, "offer_" + offer->ID);
    NewCarCheck();
    ShopLinks::OfferCarsInit();
    // Moves only from 0 to 1. OfferCarManager later sets 2 once the bundle window was shown, and a
    // further car bought after that must not bring the window back.
    if (ProgressStore::GetInt("showallOfferCars", 0) == 0) ProgressStore::SetInt("showallOfferCars", 1);
  } else {
    for (const Pack& pack : kPacks) {
      if (id != pack.id) continue;
      if (CarsList::instance)
        for (const std::string& car : CarsList::instance->*pack.cars) Own(car, std::string("offer_") + pack.id);
      Flag(pack.flag);
      NewCarCheck();
      return;
    }
    for (int i = 0; i < 5; ++i) {
      if (id != kGoldPacks[i]) continue;
      AddGold(GoldOfPack(i), "shop_" + id);
      if (ShopController* shop = ShopController::instance) shop->ShowBought(product.title, product.description);
      return;
    }
    for (const CoinPack& pack : kCoinPacks) {
      if (id != pack.id) continue;
      // Does not touch `changed`: coin packs are in neither order of Reapply, so they are paid by
      // a purchase alone.
      PlayerInfo::SetCurrency(Currency::MoneySingle, true, pack.money);
      ShopLinks::Coins(pack.money, "shop_" + id);
      return;
    }
    Log::Warning("IAPManager: {} is no product of the catalogue; nothing granted", id);
  }
}

// --- owned products again ---

bool IAPManager::Reapply(Road road, const std::set<std::string>& owned) {
  static const std::vector<std::string> startOrder = {"CARS", "ADS", "AMERICANCARS", "MAPS", "START", "START2",
                                                      "BIGOFFER", "ONLINE", "SUVs", "TRUCKs", "TRACTORs", "WARs"};
  static const std::vector<std::string> restoreOrder = {"CARS", "ADS", "MAPS", "START", "START2", "BIGOFFER",
                                                        "SUVs", "TRUCKs", "TRACTORs", "WARs"};
  // Cleared first because the helpers set it during purchases too, and a leftover true would force
  // a needless save and push.
  changed = false;
  PlayerInfo::Load("");
  const auto run = [&](const std::string& id) {
    if (owned.count(id)) ApplyOwned(road, id);
  };
  // The two lists differ in more than order: "ONLINE" stands only in the start list, and
  // "AMERICANCARS" comes after the offer cars on a restore.
  for (const std::string& id : road == Road::Start ? startOrder : restoreOrder) run(id);
  for (const OfferCarItem& o : offers) run(o.ID);
  if (road == Road::Restore) run("AMERICANCARS");
  run("ALLOFFERCARS");
  // The usual result once everything owned is already in the save: no second reload, no save and
  // no push.
  if (!changed) return false;
  Log::Info("IAPManager: owned purchases applied again ({})", road == Road::Start ? "start" : "restore");
  PlayerInfo::Load("");
  if (UI_Garage_controller* hub = Hub()) {
    hub->SetMoneyMirror(ProgressStore::GetInt("money", 0));
    hub->SetExpMirror(ProgressStore::GetInt("exp", 0));
    hub->UpdateMPText();
  }
  ProgressStore::Save();
  ShopLinks::PushSave();
  return true;
}

// Built to be run again and again. Own, Flag and ExpAtLeast change nothing the second time, while
// gold, money and blueprints sit behind a stored flag.
void IAPManager::ApplyOwned(Road road, const std::string& id) {
  const bool start = road == Road::Start;
  bool isPack = false;
  for (const Pack& pack : kPacks) {
    if (id != pack.id) continue;
    Flag(pack.flag);
    isPack = true;
  }
  if (isPack) return;
  Flag("DisableAds");
  if (id == "CARS") {
    ExpAtLeast(200000, "");
  } else if (id == "ADS") {
    if (Hub()) UI_Garage_controller::SetShown(Hub()->buyedAds, true);
  } else if (id == "MAPS") {
    UnlockMaps();
  } else if (id == "START" || id == "START2") {
    const bool second = id == "START2";
    // The shared flag guards only the one-shot gold and blueprints: whichever
    // starter came first, an owned second starter still owns its car.
    if (second) {
      Own("Sandking", "");
      ExpAtLeast(60000, "");
    }
    if (!ProgressStore::GetBool("starterPack", false)) {
      Flag("starterPack");
      if (!second) ExpAtLeast(40000, "");
      AddGold(2000, "");
      if (start) {
        AddBlueprints(kStarterBlueprints);
        ShopLinks::BeginOfferInit();
      }
    }
  } else if (id == "BIGOFFER") {
    for (const std::string& car : kBigOfferCars) Own(car, "");
    Flag("accessArea6");
    ShopLinks::BeginOfferInit();
  } else if (id == "ONLINE") {
    // Tested before the flag is raised. Without this check an owned product would pay 5000 gold
    // and 200000 money at every start.
    if (!ProgressStore::GetBool("onlinePack", false)) {
      Flag("onlinePack");
      AddGold(5000, "");
      AddMPMoney(200000, "");
      AddBlueprints(kOnlineBlueprints);
    }
  } else if (id == "AMERICANCARS") {
    for (const std::string& car : kAmericanCars) Own(car, "");
    Flag("americanOffer");
    ShopLinks::AmericanOfferInit();
  } else if (id == "ALLOFFERCARS") {
    for (const OfferCarItem& o : offers) Own(o.car, start ? "" : "offer_" + o.ID);
  } else if (const OfferCarItem* offer = FindOffer(id)) {
    Own(offer->car, "");
  }
}
