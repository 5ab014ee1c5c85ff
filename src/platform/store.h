#pragma once
// The phone's in-app store: products registered under store ids, their
// localised price texts, decimal prices and currency codes, owned flags kept
// across runs, a purchase request answered through the listener's purchase
// callback (or a failure), and a restore of earlier purchases. Every listener
// call runs on the main thread.

#include "platform/service_script.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class ProductType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDefinition {
  std::string id;       // the game's own id ("START")
  std::string storeId;  // the id in the store ("qz_begin")
  ProductType type = ProductType::Consumable;
};

struct StoreProduct {
  ProductDefinition definition;
  bool availableToPurchase = false;
  std::string title;
  std::string description;
  std::string priceText;       // localised, with its currency sign ("$4.99")
  int64_t priceMicros = 0;     // the decimal price in millionths, exact
  std::string currencyCode;    // ISO 4217 ("USD")
  bool hasReceipt = false;     // owned (non-consumables after a completed purchase)
  std::string transactionId;
  // The store's signed record of the transaction, for the receipt check; "" when none.
  std::string receipt;

  double Price() const { return double(priceMicros) / 1e6; }
};

// Explicit numbers: scripts name failures by code.
enum class PurchaseFailureReason : int {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};
enum class StoreInitFailure : int { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
// What the game answers for a delivered purchase: Pending keeps it undelivered
// until ConfirmPendingPurchase, and the store delivers it again at the next start.
enum class PurchaseAnswer : int { Complete = 0, Pending = 1 };

// The store's record of one transaction. Stored numbers.
enum class ReceiptState : int { Unknown = 0, Pending = 1, Owned = 2, Consumed = 3 };

// The answer of a receipt check. `answered` false: the check could not be made
// (offline, the service failed), which says nothing about the receipt.
struct ReceiptCheck {
  bool answered = false;
  bool valid = false;  // issued by this store, unaltered, and on its record
  std::string storeId;
  std::string transactionId;
  ReceiptState state = ReceiptState::Unknown;
  std::string why;  // for the log when not valid
};

struct StoreListener {
  std::function<void()> onInitialized;
  std::function<void(StoreInitFailure)> onInitializeFailed;
  std::function<PurchaseAnswer(const StoreProduct&)> processPurchase;
  std::function<void(const StoreProduct&, PurchaseFailureReason)> onPurchaseFailed;
};

class Store {
 public:
  virtual ~Store() = default;

  // Registers the products; the listener hears onInitialized (or the failure) later.
  virtual void Initialize(std::vector<ProductDefinition> products, StoreListener listener) = 0;
  virtual bool IsInitialized() const = 0;
  // By the game's id or the store id.
  virtual std::optional<StoreProduct> Product(const std::string& id) const = 0;
  virtual std::vector<StoreProduct> Products() const = 0;
  virtual void InitiatePurchase(const std::string& id) = 0;
  virtual void ConfirmPendingPurchase(const std::string& id) = 0;
  // Asks the store for earlier purchases; `done` gets whether it worked. The
  // owned flags and receipts are read again from the store's record first.
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
  // Checks a receipt the store issued (on a phone, the backend's receipt check);
  // the answer arrives on the main thread.
  virtual void ValidateReceipt(const std::string& receipt, std::function<void(const ReceiptCheck&)> answer) = 0;

  static Store& Get();
  static void Install(std::shared_ptr<Store> service);
  static void Uninstall();
  static bool IsInstalled();
};

// A decimal text ("4.99", "1000", "0.5") as millionths, without throwing; none
// for anything else, negatives and amounts beyond a billion.
std::optional<int64_t> ParsePriceMicros(const std::string& text);
