#pragma once
// The store stand-in. Prices come from a JSON price list (a file or entries
// given by the host):
//   {"products": [{"storeId": "qz_begin", "price": "4.99", "currency": "USD",
//                  "priceText": "$4.99", "title": "...", "description": "...", "available": true}]}
// A registered product missing from the list gets the default price. Owned and
// pending purchases live in "store.sqlite" in the data directory (or memory).
// Every transaction gets a receipt: {"store":"local","storeId","transactionId",
// "issuedAt","mac"}, the mac an HMAC-SHA256 under a key the stand-in keeps in
// its own record (the game never sees it); table `receipts` keeps each
// transaction's state (1 pending, 2 owned, 3 consumed).
// Script("Initialize"), Script("Purchase") (Fail with a PurchaseFailureReason
// as code), Script("Restore") and Script("Validate") change the answers.

#include "platform/store.h"

#include <map>

struct sqlite3;

struct StorePriceEntry {
  std::string title, description, priceText, currencyCode = "USD";
  int64_t priceMicros = 0;
  bool available = true;
};

struct LocalStoreConfig {
  std::string dataDirectory;  // "" keeps purchases in memory
  std::string priceListFile;
  std::map<std::string, StorePriceEntry> prices;  // by store id; the file's entries are added
  StorePriceEntry defaultPrice{"", "", "$0.99", "USD", 990000, true};
  bool failInitialize = false;
};

class LocalStore : public Store {
 public:
  explicit LocalStore(LocalStoreConfig config = {});
  ~LocalStore() override;

  void Initialize(std::vector<ProductDefinition> products, StoreListener listener) override;
  bool IsInitialized() const override { return initialized; }
  std::optional<StoreProduct> Product(const std::string& id) const override;
  std::vector<StoreProduct> Products() const override;
  void InitiatePurchase(const std::string& id) override;
  void ConfirmPendingPurchase(const std::string& id) override;
  void RestoreTransactions(std::function<void(bool)> done) override;
  void ValidateReceipt(const std::string& receipt, std::function<void(const ReceiptCheck&)> answer) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }

  // Reads a price list without throwing; bad entries are logged and skipped.
  static std::map<std::string, StorePriceEntry> ParsePriceList(const std::string& text, std::string* why);

 private:
  enum class Held : int { Pending = 1, Owned = 2 };  // stored numbers
  void Hold(const std::string& storeId, Held state, const std::string& transaction);
  void Release(const std::string& storeId);
  std::map<std::string, std::pair<Held, std::string>> ReadHeld();
  void Deliver(const std::string& storeId);
  StoreProduct* Find(const std::string& id);
  // Owned flags and receipts of `products` from the record.
  void ReadRecord();
  void RecordReceipt(const std::string& transaction, const std::string& storeId, int64_t issuedAt, ReceiptState state);
  void SetReceiptState(const std::string& transaction, ReceiptState state);
  std::string ReceiptText(const std::string& storeId, const std::string& transaction, int64_t issuedAt) const;
  std::string Mac(const std::string& storeId, const std::string& transaction, int64_t issuedAt) const;
  ReceiptCheck Check(const std::string& receipt);

  LocalStoreConfig config;
  sqlite3* db = nullptr;
  std::string receiptKey;  // signs receipts; kept in the record, never handed out
  std::vector<StoreProduct> products;
  StoreListener listener;
  bool initialized = false;
  ServiceScript script;
  AliveToken alive;
};
