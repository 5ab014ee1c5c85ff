#pragma once
// The purchases service. It registers the product catalogue with the phone's
// store, hands purchase requests to it, grants what a product sells once the
// store's receipt for it checks out (once per transaction), applies the owned
// permanent products again at every start and after a restore, and serves the
// store's price texts. Every purchase ends with the same tail: the profile is
// reloaded from the store, the hub refreshed, "pays" raised by one and the
// save pushed. A persistent singleton of the boot scene.
//
// Nothing is granted before the backend's data check has settled the save:
// a winning backend save would overwrite what was granted on the local one.
// Purchases the store delivers before then, and the start re-apply, wait.

#include "platform/engine.h"
#include "platform/store.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One car sold by the car offers: its product id, its store id, the picture of
// its offer window and the single-player car it owns (the car's template name).
struct OfferCarItem {
  std::string ID;
  std::string iap_class;
  std::string spriteWin;
  std::string car;
  void Describe(FieldVisitor& f);
};

class IAPManager : public Component {
 public:
  static inline Ref<IAPManager> instance;

  IAPManager();
  ~IAPManager() override;
  IAPManager(const IAPManager&) = delete;
  IAPManager& operator=(const IAPManager&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::vector<OfferCarItem> offers;
  std::vector<int> countGold;  // gold of "SMALL" .. "EPIC"
  std::string opened;          // sound of a bought "CARS", "START" or "START2"

  // --- prices ---
  std::vector<std::string> cultInfo;  // the platform's specific cultures
  std::string codeCurrency = "USD";   // the store's currency once it is ready

  // --- lifecycle ---
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  void Start() override;
  // Grants what waited for the backend's data check.
  void Update() override;

  // --- the store road ---
  // The product catalogue in registration order: the fixed products, then the offer cars.
  std::vector<ProductDefinition> Catalogue() const;
  // Starts the store with this service as its listener.
  void Init();
  bool IsInitialized() const { return storeReady; }
  // A buy button: ignored while the store is not ready. The hub's `flag` is unused.
  void OnPurchaseClicked(const std::string& productId);
  void OnPurchaseClicked(const std::string& productId, bool flag);
  // The store's delivery: answered Pending; granted once its receipt is checked.
  PurchaseAnswer ProcessPurchase(const StoreProduct& product);
  void OnInitialized();
  // The hub's restore button (Apple platforms only).
  void RestorePurchases();

  // --- grants ---
  // Steps 1 to 9 of a completed purchase: the no-ads flag, the product's grant,
  // the refreshes, "pays" + 1 and the save push. The receipt is the caller's.
  void CompletePurchase(const StoreProduct& product);
  enum class Road : int { Start = 0, Restore = 1 };
  // Applies the owned permanent products of `owned` (product ids) again, in the
  // order of the road; then, when anything changed, reloads the profile, the
  // hub texts, saves and pushes. True when anything changed.
  bool Reapply(Road road, const std::set<std::string>& owned);

  // --- price texts ---
  std::string GetPriceID(const std::string& productId) const;
  std::string GetPriceMaps() const;
  std::string GetPrice() const;
  int64_t GetPriceIDDecimal(const std::string& productId) const;  // millionths; 0 when unknown or owned
  std::string GetPriceIDicoCode(const std::string& productId) const;
  // An amount in millionths as money of `codeCurrency`, written by the first
  // culture whose region pays in it; else the plain number.
  std::string GetStringCurrencyPrice(int64_t micros) const;
  // True when the store holds the product as owned.
  bool IsOwned(const std::string& productId) const;

  // The gold of pack i (0..4), 0 outside.
  int GoldOfPack(int i) const;
  // Product id of the car of an offer car, "" for none.
  const OfferCarItem* FindOffer(const std::string& productId) const;

 private:
  bool DataReady() const;
  void Flush();
  void Validate(const StoreProduct& product);
  void ValidateOwned(Road road);
  void GrantPurchase(const std::string& id, const StoreProduct& product);
  void ApplyOwned(Road road, const std::string& id);

  // --- grant helpers (each notes whether it changed anything) ---
  void ExpAtLeast(int amount, const std::string& reason);
  void AddGold(int amount, const std::string& reason);
  void AddMPMoney(int amount, const std::string& reason);
  void AddBlueprints(const std::vector<std::string>& cars);
  void Own(const std::string& car, const std::string& reason);
  void Flag(const std::string& key);
  void HubRefresh();
  void UnlockMaps();

  bool destroyed = false;
  bool storeReady = false;
  bool reapplyDue = false;      // the start re-apply waits for the data check
  bool changed = false;         // set by the grant helpers during a re-apply
  std::vector<StoreProduct> waiting;  // deliveries held until the data check
  mutable std::string cachedCurrency, cachedCulture;  // the culture found for codeCurrency
};
