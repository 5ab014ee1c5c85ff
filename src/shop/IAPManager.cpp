/*
 * Sells the catalogue through the platform store and turns deliveries into grants. Init registers
 * the products and callbacks; ProcessPurchase puts each delivery in `waiting`, and Flush passes it
 * on once the player's data is ready. Validate checks the receipt, records the transaction,
 * grants, saves and only then confirms to the store. Products already owned take another path:
 * after the store starts or a restore succeeds, ValidateOwned checks all their receipts and calls
 * Reapply once with the valid ones.
 */
#include "shop/IAPManager.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/culture.h"
#include "platform/device.h"
#include "platform/log.h"
#include "shop/ShopLinks.h"
#include "shop/UI_SingleShopController.h"

#include <memory>

namespace {

struct CatalogueRow {
  const char* id;
  const char* storeId;
  ProductType type;
};

// The store's product setup, in registration order (the offer cars follow).
constexpr CatalogueRow kProducts[] = {
    {"CARS", "qz_opened_car", ProductType::NonConsumable},
    {"ADS", "qz_disableads", ProductType::NonConsumable},
    {"MAPS", "qz_unlock_maps", ProductType::NonConsumable},
    {"START", "qz_begin", ProductType::NonConsumable},
    {"START2", "qz_begint2", ProductType::NonConsumable},
    {"BIGOFFER", "qz_bigoffer", ProductType::NonConsumable},
    {"ONLINE", "qz_online", ProductType::NonConsumable},
    {"AMERICANCARS", "qz_americancars", ProductType::NonConsumable},
    {"SUVs", "qz_suvs", ProductType::NonConsumable},
    {"TRUCKs", "qz_trucks", ProductType::NonConsumable},
    {"TRACTORs", "qz_tractors", ProductType::NonConsumable},
    {"WARs", "qz_wars", ProductType::NonConsumable},
    {"ALLOFFERCARS", "qz_alloffercars", ProductType::NonConsumable},
    {"SMALL", "qz_goldsmall", ProductType::Consumable},
    {"NORMAL", "qz_goldnormal", ProductType::Consumable},
    {"MEDIUM", "qz_goldmedium", ProductType::Consumable},
    {"BIG", "qz_goldbig", ProductType::Consumable},
    {"EPIC", "qz_goldepic", ProductType::Consumable},
    {"NORMAL_SINGL", "qz_goldnormal_singl", ProductType::Consumable},
    {"MEDIUM_SINGL", "qz_goldmedium_singl", ProductType::Consumable},
    {"BIG_SINGL", "qz_goldbig_singl", ProductType::Consumable},
    {"EPIC_SINGL", "qz_goldepic_singl", ProductType::Consumable},
};

// Maps the saved tuning answer to a store id: "monster_2" gives "offercar_monster_2", and an
// answer not listed here falls back to the first.
std::string MonsterStoreId() {
  const std::string answer = ProgressStore::GetString("answerMonster", "monster_1");
  if (answer == "monster_2") return "offercar_monster_2";
  if (answer == "monster_3") return "offercar_monster_3";
  return "offercar_monster_1";
}

// One saved flag per transaction: "42" becomes "iap_tx_42".
std::string LedgerKey(const std::string& transactionId) { return "iap_tx_" + transactionId; }

}  // namespace

void OfferCarItem::Describe(FieldVisitor& f) {
  f("ID", ID);
  f("iap_class", iap_class);
  f("spriteWin", spriteWin);
  f("car", car);
}

IAPManager::IAPManager() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

IAPManager::~IAPManager() {
  if (instance.Get() == this) instance = nullptr;
}

void IAPManager::Describe(FieldVisitor& f) {
  f("offers", offers);
  f("countGold", countGold);
  f("opened", opened);
}

void IAPManager::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void IAPManager::Start() {
  // A flagged copy must not take over `instance` or start the store a second time, even if Start
  // still reaches it after Awake asked for its destruction.
  if (destroyed) return;
  instance = this;
  Init();
}

std::vector<ProductDefinition> IAPManager::Catalogue() const {
  std::vector<ProductDefinition> out;
  for (const CatalogueRow& r : kProducts) out.push_back({r.id, r.storeId, r.type});
  for (const OfferCarItem& o : offers) {
    if (o.ID.empty()) {
      Log::Error("IAPManager: an offer car without a product id is not sold");
      continue;
    }
    // For "MONSTERTRUCK" the designer's `iap_class` is ignored and the tuned store id is used.
    out.push_back({o.ID, o.ID == "MONSTERTRUCK" ? MonsterStoreId() : o.iap_class, ProductType::NonConsumable});
  }
  return out;
}

void IAPManager::Init() {
  cultInfo = Culture::SpecificCultures();
  StoreListener listener;
  // The callbacks hold this reference rather than a bare `this`, so each can test whether the
  // manager still exists.
  Ref<IAPManager> self = this;
  listener.onInitialized = [self] {
    if (self) self->OnInitialized();
  };
  listener.onInitializeFailed = [](StoreInitFailure why) {
    Log::Warning("IAPManager: the store did not start ({})", int(why));
  };
  listener.processPurchase = [self](const StoreProduct& p) {
    // Gone: the store keeps it pending and delivers it again at the next start.
    return self ? self->ProcessPurchase(p) : PurchaseAnswer::Pending;
  };
  listener.onPurchaseFailed = [](const StoreProduct& p, PurchaseFailureReason why) {
    Log::Debug("IAPManager: purchase of {} failed ({})", p.definition.id, int(why));
  };
  Store::Get().Initialize(Catalogue(), std::move(listener));
}

void IAPManager::OnPurchaseClicked(const std::string& productId, bool flag) {
  (void)flag;
  OnPurchaseClicked(productId);
}

void IAPManager::OnPurchaseClicked(const std::string& productId) {
  if (!IsInitialized()) {
    Log::Debug("IAPManager: the store is not ready; {} not bought", productId);
    return;
  }
  Store::Get().InitiatePurchase(productId);
  ShopLinks::RefreshCarViews();
}

// Without a PlayfabController there is nothing to wait for; with one, grants wait until it has
// loaded.
bool IAPManager::DataReady() const {
  return PlayfabController::instance == nullptr || PlayfabController::instance->isLoaded;
}

void IAPManager::Update() {
  if ((!waiting.empty() || reapplyDue) && DataReady()) Flush();
}

void IAPManager::Flush() {
  std::vector<StoreProduct> now;
  // The list is emptied before the walk, so a purchase delivered during Validate lands in a fresh
  // `waiting` and neither disturbs the loop nor gets lost.
  now.swap(waiting);
  for (const StoreProduct& p : now) Validate(p);
  if (reapplyDue) {
    // Cleared before the call, so a Flush started from within it does not apply the owned products
    // twice.
    reapplyDue = false;
    ValidateOwned(Road::Start);
  }
}

PurchaseAnswer IAPManager::ProcessPurchase(const StoreProduct& product) {
  Log::Debug("IAPManager: {} delivered, transaction {}", product.definition.id, product.transactionId);
  waiting.push_back(product);
  if (DataReady()) Flush();
  // Pending even when the check has already finished, because confirmation is given explicitly in
  // Validate, after the grant is saved.
  return PurchaseAnswer::Pending;
}

// Takes one delivered purchase from receipt to grant. An unanswered or refused check neither
// grants nor confirms. The product is captured by value, as the answer may come after the caller's
// list is gone.
void IAPManager::Validate(const StoreProduct& product) {
  Ref<IAPManager> self = this;
  Store::Get().ValidateReceipt(product.receipt, [self, product](const ReceiptCheck& check) {
    if (!self) return;
    const std::string& id = product.definition.id;
    if (!check.answered) {
      Log::Warning("IAPManager: the receipt of {} could not be checked ({}); it stays pending", id, check.why);
      return;
    }
    if (!check.valid || check.storeId != product.definition.storeId || check.state == ReceiptState::Consumed) {
      Log::Error("IAPManager: {} not granted: the receipt is {}", id,
                 !check.valid ? check.why : check.state == ReceiptState::Consumed ? "used up" : "another product's");
      return;
    }
    // Covers a grant that was saved but not confirmed, for instance when the game stopped in
    // between: the same transaction comes back, and only the confirmation is made up.
    if (ProgressStore::HasKey(LedgerKey(check.transactionId))) {
      Log::Warning("IAPManager: transaction {} of {} was granted before; confirmed without a grant",
                   check.transactionId, id);
      Store::Get().ConfirmPendingPurchase(product.definition.storeId);
      return;
    }
    // The mark goes in before the grant, so a save made while granting would already carry it.
    // Save then comes before the confirmation; the other way round, a stop between the two could
    // lose a purchase the store regards as finished.
    ProgressStore::SetBool(LedgerKey(check.transactionId), true);
    self->CompletePurchase(product);
    ProgressStore::Save();
    Log::Info("IAPManager: {} granted, transaction {}", id, check.transactionId);
    Store::Get().ConfirmPendingPurchase(product.definition.storeId);
    // Owned in the store's record only now: the shop's prices read it.
    if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
      shop->SetPrices();
      shop->UpdatePackWindow();
    }
  });
}

// Checks every owned product and calls Reapply once, after the last answer. With three owned and
// one unanswered, `left` goes 3, 2, 1, 0 and Reapply gets the two valid ids.
void IAPManager::ValidateOwned(Road road) {
  std::vector<StoreProduct> owned;
  for (const StoreProduct& p : Store::Get().Products())
    if (p.hasReceipt && p.definition.type != ProductType::Consumable) owned.push_back(p);
  // With nothing to check no answer would come, so Reapply is not called at all.
  if (owned.empty()) return;
  struct Pass {
    size_t left;
    std::set<std::string> valid;
  };
  // The full count is set before the first request, so an answer arriving immediately cannot bring
  // it to zero early. Shared ownership keeps the pass alive until the last callback is done.
  auto pass = std::make_shared<Pass>(Pass{owned.size(), {}});
  Ref<IAPManager> self = this;
  for (const StoreProduct& p : owned) {
    Store::Get().ValidateReceipt(p.receipt, [self, pass, road, p](const ReceiptCheck& check) {
      if (check.answered && check.valid && check.storeId == p.definition.storeId &&
          check.state == ReceiptState::Owned)
        pass->valid.insert(p.definition.id);
      else
        Log::Warning("IAPManager: owned {} not applied: {}", p.definition.id,
                     check.answered ? (check.why.empty() ? "the receipt does not match" : check.why)
                                    : "the receipt could not be checked");
      // Failed checks count down as well; otherwise one bad receipt would hold back all the
      // others.
      if (--pass->left == 0 && self) self->Reapply(road, pass->valid);
    });
  }
}

void IAPManager::OnInitialized() {
  storeReady = true;
  for (const StoreProduct& p : Store::Get().Products())
    Log::Debug("IAPManager: {} \"{}\" \"{}\" {}", p.definition.id, p.title, p.description, p.priceText);
  // Set before the readiness test: if the data is not loaded yet, Update sees the flag and flushes
  // later.
  reapplyDue = true;
  if (DataReady()) Flush();
  // The store's own currency, owned or not: an owned starter must not turn every
  // old price into dollars beside prices in the store's currency.
  if (auto start = Store::Get().Product("START"); start && !start->currencyCode.empty())
    codeCurrency = start->currencyCode;
  // The price refreshes follow the currency code, so that old prices are written in the store's
  // currency.
  ShopLinks::HubSetPrice();
  if (UI_SingleShopController::instance) UI_SingleShopController::instance->SetPrices();
  ShopLinks::AmericanOfferInit();
  ShopLinks::BeginOfferInit();
}

void IAPManager::RestorePurchases() {
  if (!IsInitialized()) {
    Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  const std::string platform = Device::Platform();
  // Restoring on request is limited to the two Apple platforms; elsewhere it ends with a log line.
  if (platform != "IPhonePlayer" && platform != "OSXPlayer") {
    Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = {}", platform);
    return;
  }
  Log::Info("RestorePurchases started ...");
  Ref<IAPManager> self = this;
  Store::Get().RestoreTransactions([self](bool result) {
    if (result && self) self->ValidateOwned(Road::Restore);
    Log::Info("RestorePurchases continuing: {}. If no further messages, no purchases available to restore.",
              result ? "True" : "False");
  });
}

// Reads the store's record, not the saved progress; an unknown id counts as not owned.
bool IAPManager::IsOwned(const std::string& productId) const {
  auto p = Store::Get().Product(productId);
  return p && p->hasReceipt;
}

// An index outside the list gives 0 gold: with five packs, both -1 and 5 do. The sign is tested
// before the cast to size_t.
int IAPManager::GoldOfPack(int i) const {
  return i >= 0 && i < int(countGold.size()) ? countGold[size_t(i)] : 0;
}

// The pointer leads into `offers`, so it must not be kept across a change to that list. Of
// duplicate ids the first wins.
const OfferCarItem* IAPManager::FindOffer(const std::string& productId) const {
  for (const OfferCarItem& o : offers)
    if (o.ID == productId) return &o;
  return nullptr;
}

DUSTLINE_COMPONENT(IAPManager)
DUSTLINE_METHOD(IAPManager, RestorePurchases)
DUSTLINE_METHOD_AS(IAPManager, OnPurchaseClicked, void (IAPManager::*)(const std::string&))
