#include "platform/store/LocalStore.h"

#include "platform/backend/PasswordHash.h"
#include "platform/local_file.h"
#include "platform/log.h"
#include "platform/storage/SqliteJournal.h"
#include "platform/service_script/Installed.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>

namespace {
Installed<Store>& Slot() {
  static Installed<Store> slot;
  return slot;
}
constexpr int64_t kMaxUnits = 1'000'000'000;
}  // namespace

Store& Store::Get() { return Slot().Get([] { return std::make_shared<LocalStore>(); }); }
void Store::Install(std::shared_ptr<Store> s) { Slot().Install(std::move(s)); }
void Store::Uninstall() { Slot().Uninstall(); }
bool Store::IsInstalled() { return Slot().IsInstalled(); }

std::optional<int64_t> ParsePriceMicros(const std::string& text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  int64_t units = 0, micros = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    units = units * 10 + (text[i] - '0');
    if (units > kMaxUnits) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  if (i < text.size()) {
    ++i;
    int digits = 0;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i, ++digits) {
      if (text[i] < '0' || text[i] > '9' || digits >= 6) return std::nullopt;
      micros = micros * 10 + (text[i] - '0');
    }
    for (; digits < 6; ++digits) micros *= 10;
  }
  return units * 1'000'000 + micros;
}

std::map<std::string, StorePriceEntry> LocalStore::ParsePriceList(const std::string& text, std::string* why) {
  std::map<std::string, StorePriceEntry> out;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("products") || !json["products"].is_array()) {
    if (why) *why = "not a price list (an object with a \"products\" array)";
    return out;
  }
  for (const auto& p : json["products"]) {
    auto field = [&](const char* k) -> std::optional<std::string> {
      if (!p.is_object() || !p.contains(k)) return std::nullopt;
      if (p[k].is_string()) return p[k].get<std::string>();
      return std::nullopt;
    };
    auto storeId = field("storeId");
    if (!storeId || storeId->empty()) {
      Log::Warning("Store: price list entry without a store id skipped");
      continue;
    }
    StorePriceEntry e;
    std::optional<int64_t> micros;
    if (p.contains("price") && p["price"].is_string()) micros = ParsePriceMicros(p["price"].get<std::string>());
    else if (p.contains("price") && p["price"].is_number_unsigned()) {
      auto v = p["price"].get<uint64_t>();
      if (v <= uint64_t(kMaxUnits)) micros = int64_t(v) * 1'000'000;
    }
    if (!micros) {
      Log::Warning("Store: price of '{}' is not a decimal text; entry skipped", *storeId);
      continue;
    }
    e.priceMicros = *micros;
    e.currencyCode = field("currency").value_or("USD");
    e.priceText = field("priceText").value_or(p.contains("price") && p["price"].is_string() ? p["price"].get<std::string>() : "");
    e.title = field("title").value_or(*storeId);
    e.description = field("description").value_or("");
    e.available = !(p.contains("available") && p["available"].is_boolean() && !p["available"].get<bool>());
    out[*storeId] = e;
  }
  return out;
}

LocalStore::LocalStore(LocalStoreConfig c) : config(std::move(c)) {
  std::string path = ":memory:";
  if (!config.dataDirectory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(config.dataDirectory, ec);
    path = (std::filesystem::path(config.dataDirectory) / "store.sqlite").string();
  }
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    Log::Error("Store: cannot open the purchase records: {}", db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    db = nullptr;
  } else {
    if (std::string why; !UseWriteAheadLog(db, path, why)) Log::Warning("Store: {}", why);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS held (store_id TEXT PRIMARY KEY, state INTEGER NOT NULL, transaction_id TEXT NOT NULL)", nullptr, nullptr, nullptr);
  }
  if (!config.priceListFile.empty()) {
    const LocalFile::Result file = LocalFile::Read(config.priceListFile, LocalFile::kConfigBytes);
    std::string why;
    auto list = file.Ok() ? ParsePriceList(*file.bytes, &why) : std::map<std::string, StorePriceEntry>{};
    if (!file.Ok()) why = "the price list is " + file.Why();
    if (!why.empty()) Log::Warning("Store: {}; default prices used", why);
    for (auto& [k, v] : list) config.prices[k] = v;
  }
}

LocalStore::~LocalStore() { sqlite3_close(db); }

void LocalStore::Hold(const std::string& storeId, Held state, const std::string& transaction) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO held(store_id, state, transaction_id) VALUES (?, ?, ?)", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, storeId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, int(state));
    sqlite3_bind_text(s, 3, transaction.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) Log::Error("Store: cannot record a purchase: {}", sqlite3_errmsg(db));
  }
  sqlite3_finalize(s);
}

void LocalStore::Release(const std::string& storeId) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "DELETE FROM held WHERE store_id = ?", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, storeId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
  }
  sqlite3_finalize(s);
}

std::map<std::string, std::pair<LocalStore::Held, std::string>> LocalStore::ReadHeld() {
  std::map<std::string, std::pair<Held, std::string>> out;
  sqlite3_stmt* s = nullptr;
  if (db && sqlite3_prepare_v2(db, "SELECT store_id, state, transaction_id FROM held", -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      int state = sqlite3_column_int(s, 1);
      if (state != int(Held::Pending) && state != int(Held::Owned)) continue;
      out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = {
          Held(state), reinterpret_cast<const char*>(sqlite3_column_text(s, 2))};
    }
  }
  sqlite3_finalize(s);
  return out;
}

StoreProduct* LocalStore::Find(const std::string& id) {
  for (auto& p : products)
    if (p.definition.id == id || p.definition.storeId == id) return &p;
  return nullptr;
}

std::optional<StoreProduct> LocalStore::Product(const std::string& id) const {
  for (const auto& p : products)
    if (p.definition.id == id || p.definition.storeId == id) return p;
  return std::nullopt;
}

std::vector<StoreProduct> LocalStore::Products() const { return products; }

void LocalStore::Initialize(std::vector<ProductDefinition> definitions, StoreListener l) {
  auto call = script.Take("Initialize", {{"products", definitions.size()}});
  listener = std::move(l);
  call.Deliver([this, weak = alive.Weak(), definitions, failure = call.failure] {
    if (weak.expired()) return;
    if (failure || config.failInitialize || !db) {
      StoreInitFailure why = failure ? StoreInitFailure(failure->code) : StoreInitFailure::PurchasingUnavailable;
      if (listener.onInitializeFailed) listener.onInitializeFailed(why);
      return;
    }
    auto held = ReadHeld();
    products.clear();
    for (const auto& d : definitions) {
      StoreProduct p;
      p.definition = d;
      auto price = config.prices.find(d.storeId);
      const StorePriceEntry& e = price != config.prices.end() ? price->second : config.defaultPrice;
      p.availableToPurchase = e.available;
      p.title = e.title.empty() ? d.storeId : e.title;
      p.description = e.description;
      p.priceText = e.priceText;
      p.priceMicros = e.priceMicros;
      p.currencyCode = e.currencyCode;
      if (auto h = held.find(d.storeId); h != held.end() && h->second.first == Held::Owned) {
        p.hasReceipt = d.type != ProductType::Consumable;
        p.transactionId = h->second.second;
      }
      products.push_back(p);
    }
    initialized = true;
    if (listener.onInitialized) listener.onInitialized();
    // Purchases the game left pending are delivered again, as a store does at start.
    for (const auto& [storeId, h] : held)
      if (h.first == Held::Pending && Find(storeId)) Deliver(storeId);
  });
}

void LocalStore::Deliver(const std::string& storeId) {
  StoreProduct* p = Find(storeId);
  if (!p || !listener.processPurchase) return;
  StoreProduct copy = *p;
  if (listener.processPurchase(copy) == PurchaseAnswer::Complete) ConfirmPendingPurchase(storeId);
}

void LocalStore::InitiatePurchase(const std::string& id) {
  auto call = script.Take("Purchase", {{"product", id}});
  call.Deliver([this, weak = alive.Weak(), id, failure = call.failure] {
    if (weak.expired()) return;
    StoreProduct unknown;
    unknown.definition.id = id;
    StoreProduct* p = Find(id);
    auto fail = [&](PurchaseFailureReason why) {
      if (listener.onPurchaseFailed) listener.onPurchaseFailed(p ? *p : unknown, why);
    };
    if (!initialized) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!p || !p->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    if (failure) {
      int code = failure->code;
      return fail(code >= 0 && code <= int(PurchaseFailureReason::Unknown) ? PurchaseFailureReason(code)
                                                                           : PurchaseFailureReason::Unknown);
    }
    auto held = ReadHeld();
    auto h = held.find(p->definition.storeId);
    if (h != held.end() && h->second.first == Held::Pending) return fail(PurchaseFailureReason::ExistingPurchasePending);
    if (p->hasReceipt) return fail(PurchaseFailureReason::DuplicateTransaction);
    // Recorded before the game hears of it: a crash before the grant delivers it again.
    p->transactionId = "local." + PasswordHash::RandomHex(8);
    Hold(p->definition.storeId, Held::Pending, p->transactionId);
    Deliver(p->definition.storeId);
  });
}

void LocalStore::ConfirmPendingPurchase(const std::string& id) {
  StoreProduct* p = Find(id);
  if (!p) return;
  auto held = ReadHeld();
  auto h = held.find(p->definition.storeId);
  if (h == held.end() || h->second.first != Held::Pending) return;
  if (p->definition.type == ProductType::Consumable) {
    Release(p->definition.storeId);
  } else {
    Hold(p->definition.storeId, Held::Owned, h->second.second);
    p->hasReceipt = true;
  }
}

void LocalStore::RestoreTransactions(std::function<void(bool)> done) {
  auto call = script.Take("Restore");
  call.Deliver([this, weak = alive.Weak(), done, failure = call.failure] {
    if (weak.expired() || !done) return;
    done(!failure && initialized);
  });
}
