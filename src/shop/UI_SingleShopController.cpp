/*
 * Runs the single-player shop: a main window with three tabs, coin packs, car packs and a detail
 * panel for one car pack. Tables in fixed order tie the pieces together, so one index selects a
 * product, its ownership flag, its labels and its buttons. Prices come from IAPManager and
 * ownership from ProgressStore; purchases are only requested here, and the views are brought up to
 * date by UpdateStatusCars and UpdatePackWindow. The index of the pack last opened in the detail
 * panel is kept for its buy button and for refreshes.
 */
#include "shop/UI_SingleShopController.h"

#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/IAPManager.h"

#include <array>

namespace {

// The store's product id, the saved ownership flag and the two localisation keys of one car pack.
struct CarPack {
  const char* product;
  const char* flag;
  const char* title;
  const char* description;
};
// The order is shared with the designer's button and price lists, the index given to buyCars and
// the lists in OpenPackInfo. The flags are saved keys, so "TRACKTORsPack" must keep its spelling
// here: under another key an owned pack would read as unowned.
constexpr std::array<CarPack, 4> kPacks = {{{"SUVs", "SUVsPack", "packSUVs", "packSUVsDesc"},
                                            {"TRUCKs", "TRUCKsPack", "packTrucks", "packTrucksDec"},
                                            {"TRACTORs", "TRACKTORsPack", "packTractors", "packTractorsDesc"},
                                            {"WARs", "WARsPack", "packWars", "packWarsDesc"}}};
const char* const kCoinPacks[] = {"NORMAL_SINGL", "MEDIUM_SINGL", "BIG_SINGL", "EPIC_SINGL"};
// Same order as the panels array in OpenWindow and the activeButtons list.
const char* const kTabs[] = {"coins", "cars", "offers"};

void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
void ShowAll(const std::vector<Ref<GameObject>>& list, bool shown) {
  for (const auto& o : list) Show(o, shown);
}
// Gives null for an index past the end as well as for an empty slot, so designer lists may be
// short and callers need a single check.
template <class T>
T* At(const std::vector<Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}
std::string Price(const char* product) {
  return IAPManager::instance ? IAPManager::instance->GetPriceID(product) : "N/A";
}
// Without a localisation service the key itself is shown.
std::string Localised(const char* key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : std::string(key);
}

}  // namespace

UI_SingleShopController::UI_SingleShopController() { instance = this; }

UI_SingleShopController::~UI_SingleShopController() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_SingleShopController::Describe(FieldVisitor& f) {
  f("mainWindow", mainWindow);
  f("objs", objs);
  f("coinsAnimation", coinsAnimation);
  f("carsAnimation", carsAnimation);
  f("offersAnimation", offersAnimation);
  f("activeButtons", activeButtons);
  f("priceCoins", priceCoins);
  f("btnBuyCars", btnBuyCars);
  f("priceCars", priceCars);
  f("btnBuyCarsABTest", btnBuyCarsABTest);
  f("priceCarsABTest", priceCarsABTest);
  f("carsControl", carsControl);
  f("carsTest", carsTest);
  f("carPackAnimation", carPackAnimation);
  f("namePack", namePack);
  f("descPack", descPack);
  f("pricePack", pricePack);
  f("btnBuyPack", btnBuyPack);
  f("suvs", suvs);
  f("trucks", trucks);
  f("tractors", tractors);
  f("wars", wars);
}

// An index outside 0..3 gives an empty id, and PackOwned answers false for it.
const char* UI_SingleShopController::PackProduct(int i) { return i >= 0 && i < 4 ? kPacks[size_t(i)].product : ""; }

bool UI_SingleShopController::PackOwned(int i) {
  return i >= 0 && i < 4 && ProgressStore::GetBool(kPacks[size_t(i)].flag, false);
}

void UI_SingleShopController::Awake() { instance = this; }

void UI_SingleShopController::Start() { UpdateStatusCars(); }

// Prices are written only when the store exists; otherwise the labels keep the text they had.
void UI_SingleShopController::OnEnable() {
  instance = this;
  if (IAPManager::instance) SetPrices();
}

// The normal and the test layout both get the car prices, so either can be shown later without
// another fill.
void UI_SingleShopController::SetPrices() {
  for (size_t i = 0; i < 4; ++i) {
    if (Text* t = At(priceCoins, i)) t->text = Price(kCoinPacks[i]);
    const std::string car = Price(kPacks[i].product);
    if (Text* t = At(priceCars, i)) t->text = car;
    if (Text* t = At(priceCarsABTest, i)) t->text = car;
  }
}

// Buy buttons of both layouts follow the saved flags: shown for an unowned pack, hidden for an
// owned one.
void UI_SingleShopController::UpdateStatusCars() {
  for (size_t i = 0; i < 4; ++i) {
    const bool owned = PackOwned(int(i));
    if (GameObject* b = At(btnBuyCars, i)) b->SetActive(!owned);
    if (GameObject* b = At(btnBuyCarsABTest, i)) b->SetActive(!owned);
  }
}

void UI_SingleShopController::buyCoins(int i) {
  if (i < 0 || i > 3) return;
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked(kCoinPacks[i]);
}

// Ownership is checked again here, so a button still on screen after the purchase does not request
// the pack twice.
void UI_SingleShopController::buyCars(int i) {
  if (i < 0 || i > 3 || PackOwned(i)) return;
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked(kPacks[size_t(i)].product);
}

// Relies on typePack, which OpenPackInfo keeps within 0..3.
void UI_SingleShopController::buyCarsFromInfo() { buyCars(typePack); }

void UI_SingleShopController::OpenMainWindow() {
  // Repeated calls do nothing until SetClose or OnDisable clears the flag, so the opening motion
  // is not restarted.
  if (opened) return;
  opened = true;
  if (mainWindow) {
    mainWindow->gameObject->SetActive(true);
    mainWindow->Open();
  }
  ShowAll(objs, false);
}

void UI_SingleShopController::SetClose() { opened = false; }

// Closes all three panels and clears the highlights before opening the match, so at most one tab
// is left open. A name outside kTabs therefore leaves them all closed.
void UI_SingleShopController::OpenWindow(const std::string& tab) {
  const std::array<Panel*, 3> panels = {coinsAnimation.Get(), carsAnimation.Get(), offersAnimation.Get()};
  for (Panel* p : panels) {
    if (!p) continue;
    p->Close();
    p->gameObject->SetActive(false);
  }
  ShowAll(activeButtons, false);
  for (size_t i = 0; i < 3; ++i) {
    if (tab != kTabs[i]) continue;
    if (GameObject* highlight = At(activeButtons, i)) highlight->SetActive(true);
    if (Panel* p = panels[i]) {
      // The object is activated before Open, the reverse of the closing order above.
      p->gameObject->SetActive(true);
      p->Open();
    }
  }
  // The layout choice concerns the cars tab alone. With no controller or no applied test, carsTest
  // and carsControl stay as they were.
  if (tab != "cars" || !ABController::instance) return;
  const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::WindowSingleShopCars);
  if (!test) return;
  // Any other variant name selects the control layout, so exactly one of the two is asked to show.
  const bool testLayout = test->nameVariant == "Variant_WindowSingleShopCars_Test";
  Show(carsTest, testLayout);
  Show(carsControl, !testLayout);
}

void UI_SingleShopController::OpenPackInfo(int type) {
  // An out-of-range type falls back to pack 0, which keeps the table and list lookups below in
  // bounds.
  typePack = type >= 0 && type <= 3 ? type : 0;
  if (carPackAnimation) {
    carPackAnimation->gameObject->SetActive(true);
    carPackAnimation->Open();
  }
  // All four car lists are hidden first, since the panel may still show the cars of the pack
  // opened before.
  ShowAll(suvs, false);
  ShowAll(trucks, false);
  ShowAll(tractors, false);
  ShowAll(wars, false);
  const CarPack& pack = kPacks[size_t(typePack)];
  if (namePack) namePack->text = Localised(pack.title);
  if (descPack) descPack->text = Localised(pack.description);
  if (pricePack) pricePack->text = Price(pack.product);
  Show(btnBuyPack, !PackOwned(typePack));
  // Must follow the order of kPacks: typePack 2 takes both the "TRACTORs" texts and the tractors
  // list.
  const std::array<const std::vector<Ref<GameObject>>*, 4> lists = {&suvs, &trucks, &tractors, &wars};
  ShowAll(*lists[size_t(typePack)], true);
}

void UI_SingleShopController::OnDisable() {
  // Hidden by whatever closed it (its close button, the hub hiding every window).
  opened = false;
}

// Reopening with the remembered typePack rereads the ownership flag, so the buy button disappears
// once the pack is owned.
void UI_SingleShopController::UpdatePackWindow() {
  // Only a detail panel on screen needs the new state; a coin purchase does not open it.
  if (carPackAnimation && carPackAnimation->gameObject->ActiveInHierarchy()) OpenPackInfo(typePack);
}

void UI_SingleShopController::Restore() {
  if (IAPManager::instance) IAPManager::instance->RestorePurchases();
}

DUSTLINE_COMPONENT(UI_SingleShopController)
DUSTLINE_METHOD(UI_SingleShopController, Restore)
DUSTLINE_METHOD(UI_SingleShopController, buyCoins)
DUSTLINE_METHOD(UI_SingleShopController, buyCars)
DUSTLINE_METHOD(UI_SingleShopController, buyCarsFromInfo)
DUSTLINE_METHOD(UI_SingleShopController, OpenMainWindow)
DUSTLINE_METHOD(UI_SingleShopController, SetClose)
DUSTLINE_METHOD(UI_SingleShopController, OpenWindow)
DUSTLINE_METHOD(UI_SingleShopController, OpenPackInfo)
