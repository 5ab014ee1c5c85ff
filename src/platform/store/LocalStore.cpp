/*
 * Plays the part of an app store on the local machine: prices come from the configuration or a
 * JSON file, while purchases, receipts and the signing key live in an SQLite database. Requests
 * take a call from `script` and answer inside its Deliver callback, which may carry a scripted
 * failure. A purchase is recorded as pending, handed to the listener, and settled by
 * ConfirmPendingPurchase as consumed or owned; Initialize delivers those still pending again.
 * `products` is the view in memory, and ReadRecord brings its owned flags and receipts in line
 * with the tables. Purchases and restores fail until Initialize has succeeded.
 */
#include "platform/store/LocalStore.h"

#include "platform/backend/PasswordHash.h"
#include "platform/backend/Sha256.h"
#include "platform/device.h"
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
// Keeps the result in range: 10^9 units times 10^6 is 10^15, far below the int64_t limit of about
// 9.2 * 10^18.
constexpr int64_t kMaxUnits = 1'000'000'000;
}  // namespace

Store& Store::Get() { return Slot().Get([] { return std::make_shared<LocalStore>(); }); }
void Store::Install(std::shared_ptr<Store> s) { Slot().Install(std::move(s)); }
void Store::Uninstall() { Slot().Uninstall(); }
bool Store::IsInstalled() { return Slot().IsInstalled(); }

// "4.99" gives 4 units and, after two decimals, 99 in `micros`; four more multiplications by ten
// make that 990,000, so the result is 4,990,000. Whole-number arithmetic keeps the price exact.
std::optional<int64_t> ParsePriceMicros(const std::string& text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  int64_t units = 0, micros = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    units = units * 10 + (text[i] - '0');
    if (units > kMaxUnits) return std::nullopt;
  }
  // A digit is required before the point, so ".5" is refused, as "5." is further down.
  if (i == 0) return std::nullopt;
  if (i < text.size()) {
    ++i;
    int digits = 0;
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i, ++digits) {
      // A seventh decimal is smaller than a millionth; it is refused rather than rounded.
      if (text[i] < '0' || text[i] > '9' || digits >= 6) return std::nullopt;
      micros = micros * 10 + (text[i] - '0');
    }
    for (; digits < 6; ++digits) micros *= 10;
  }
  return units * 1'000'000 + micros;
}

// `why` is written only when the whole text is unusable. A bad entry is logged and skipped, and
// the others still count.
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
    // An element that is no object ends here too, since `field` finds nothing in it, so the lines
    // below may treat `p` as an object.
    if (!storeId || storeId->empty()) {
      Log::Warning("Store: price list entry without a store id skipped");
      continue;
    }
    StorePriceEntry e;
    std::optional<int64_t> micros;
    if (p.contains("price") && p["price"].is_string()) micros = ParsePriceMicros(p["price"].get<std::string>());
    else if (p.contains("price") && p["price"].is_number_unsigned()) {
      // A whole number such as 5 becomes 5,000,000. A JSON number like 4.99 is a binary fraction
      // and not exact, so it gets no price here and the entry is skipped; it has to be written as
      // text.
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
    // Only an explicit false takes the product off sale; a missing or non-boolean value leaves it
    // available.
    e.available = !(p.contains("available") && p["available"].is_boolean() && !p["available"].get<bool>());
    // When a store id appears twice, the later entry wins.
    out[*storeId] = e;
  }
  return out;
}

// Without a data directory the records and the key live in memory and go with this object. A
// database that cannot be opened leaves `db` null, on which Initialize later reports a failure.
LocalStore::LocalStore(LocalStoreConfig c) : config(std::move(c)) {
  std::string path = ":memory:";
  if (!config.dataDirectory.empty()) {
    std::error_code ec;
    // The error code only keeps this from throwing; a directory that is still missing shows up as
    // a failed open below.
    std::filesystem::create_directories(config.dataDirectory, ec);
    path = (std::filesystem::path(config.dataDirectory) / "store.sqlite").string();
  }
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    Log::Error("Store: cannot open the purchase records: {}", db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite can hand back a connection even when opening fails, and it must be closed, after its
    // error text has been read.
    sqlite3_close(db);
    db = nullptr;
  } else {
    if (std::string why; !UseWriteAheadLog(db, path, why)) Log::Warning("Store: {}", why);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS held (store_id TEXT PRIMARY KEY, state INTEGER NOT NULL, transaction_id TEXT NOT NULL)", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS receipts (transaction_id TEXT PRIMARY KEY, store_id TEXT NOT NULL, "
                 "issued_at INTEGER NOT NULL, state INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS signing (id INTEGER PRIMARY KEY CHECK (id = 1), key TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM signing WHERE id = 1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      receiptKey = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    // Made once and then kept in the database, because a receipt from an earlier run can only be
    // checked with the key that signed it.
    if (receiptKey.empty()) {
      receiptKey = PasswordHash::RandomHex(32);
      s = nullptr;
      if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO signing(id, key) VALUES (1, ?)", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, receiptKey.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE) Log::Error("Store: cannot keep the receipt key: {}", sqlite3_errmsg(db));
      }
      sqlite3_finalize(s);
    }
  }
  if (!config.priceListFile.empty()) {
    const LocalFile::Result file = LocalFile::Read(config.priceListFile, LocalFile::kConfigBytes);
    std::string why;
    auto list = file.Ok() ? ParsePriceList(*file.bytes, &why) : std::map<std::string, StorePriceEntry>{};
    if (!file.Ok()) why = "the price list is " + file.Why();
    if (!why.empty()) Log::Warning("Store: {}; default prices used", why);
    // An entry of the file replaces the configured price of the same store id; other configured
    // prices stay.
    for (auto& [k, v] : list) config.prices[k] = v;
  }
}

LocalStore::~LocalStore() { sqlite3_close(db); }

// The store id is the primary key, so a product has at most one row, and going from pending to
// owned replaces it in place.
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

// With its row gone, a consumable is no longer pending and can be bought again.
void LocalStore::Release(const std::string& storeId) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "DELETE FROM held WHERE store_id = ?", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, storeId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
  }
  sqlite3_finalize(s);
}

// Gives a snapshot, so callers can change the table while they walk the result. It is empty when
// there is no database, and rows with a state other than pending or owned are left out.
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

// The pointer leads into `products` and is good only until that vector changes, as it does when
// Initialize refills it.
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
    // Tested before any member is touched, because the callback may run after the store is gone.
    // The other delivered callbacks begin the same way.
    if (weak.expired()) return;
    if (failure || config.failInitialize || !db) {
      StoreInitFailure why = failure ? StoreInitFailure(failure->code) : StoreInitFailure::PurchasingUnavailable;
      if (listener.onInitializeFailed) listener.onInitializeFailed(why);
      return;
    }
    // Read before the game is told, so a purchase it starts from onInitialized is not in this
    // list.
    auto held = ReadHeld();
    products.clear();
    for (const auto& d : definitions) {
      StoreProduct p;
      p.definition = d;
      auto price = config.prices.find(d.storeId);
      // Prices are looked up by store id, not by the game's own id; a product without an entry
      // gets the default price.
      const StorePriceEntry& e = price != config.prices.end() ? price->second : config.defaultPrice;
      p.availableToPurchase = e.available;
      p.title = e.title.empty() ? d.storeId : e.title;
      p.description = e.description;
      p.priceText = e.priceText;
      p.priceMicros = e.priceMicros;
      p.currencyCode = e.currencyCode;
      products.push_back(p);
    }
    // Owned flags, receipts and `initialized` are settled before onInitialized, so the game can
    // query products from inside that call.
    ReadRecord();
    initialized = true;
    if (listener.onInitialized) listener.onInitialized();
    // Purchases the game left pending are delivered again, as a store does at start.
    for (const auto& [storeId, h] : held)
      if (h.first == Held::Pending && Find(storeId)) Deliver(storeId);
  });
}

void LocalStore::Deliver(const std::string& storeId) {
  StoreProduct* p = Find(storeId);
  // Without a processPurchase callback the purchase stays pending.
  if (!p || !listener.processPurchase) return;
  // The listener may confirm the purchase itself, which clears a consumable's receipt in
  // `products`; its own copy keeps the receipt meanwhile.
  StoreProduct copy = *p;
  if (listener.processPurchase(copy) == PurchaseAnswer::Complete) ConfirmPendingPurchase(storeId);
}

void LocalStore::InitiatePurchase(const std::string& id) {
  auto call = script.Take("Purchase", {{"product", id}});
  call.Deliver([this, weak = alive.Weak(), id, failure = call.failure] {
    if (weak.expired()) return;
    StoreProduct unknown;
    // Lets the listener see the requested id even when no product matches it.
    unknown.definition.id = id;
    StoreProduct* p = Find(id);
    auto fail = [&](PurchaseFailureReason why) {
      if (listener.onPurchaseFailed) listener.onPurchaseFailed(p ? *p : unknown, why);
    };
    // These two checks come before the scripted failure, which therefore counts only for a product
    // on sale in an initialised store.
    if (!initialized) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (!p || !p->availableToPurchase) return fail(PurchaseFailureReason::ProductUnavailable);
    if (failure) {
      // Code 4 becomes UserCancelled; 12 or -1 lies outside the enum and becomes Unknown.
      int code = failure->code;
      return fail(code >= 0 && code <= int(PurchaseFailureReason::Unknown) ? PurchaseFailureReason(code)
                                                                           : PurchaseFailureReason::Unknown);
    }
    auto held = ReadHeld();
    auto h = held.find(p->definition.storeId);
    if (h != held.end() && h->second.first == Held::Pending) return fail(PurchaseFailureReason::ExistingPurchasePending);
    // ConfirmPendingPurchase sets `hasReceipt` only for products that are not consumable, so a
    // consumable already used up passes here and can be bought again.
    if (p->hasReceipt) return fail(PurchaseFailureReason::DuplicateTransaction);
    // Recorded before the game hears of it: a crash before the grant delivers it again.
    p->transactionId = "local." + PasswordHash::RandomHex(8);
    // One reading of the clock serves both the record and the receipt text, since Check demands
    // that the two times agree.
    const int64_t issuedAt = DeviceClock::UnixSeconds();
    RecordReceipt(p->transactionId, p->definition.storeId, issuedAt, ReceiptState::Pending);
    Hold(p->definition.storeId, Held::Pending, p->transactionId);
    p->receipt = ReceiptText(p->definition.storeId, p->transactionId, issuedAt);
    Deliver(p->definition.storeId);
  });
}

// Serves both a Complete answer, through Deliver, and a later confirmation by the game. It acts
// only on a pending row, so confirming twice changes nothing.
void LocalStore::ConfirmPendingPurchase(const std::string& id) {
  StoreProduct* p = Find(id);
  if (!p) return;
  auto held = ReadHeld();
  auto h = held.find(p->definition.storeId);
  if (h == held.end() || h->second.first != Held::Pending) return;
  if (p->definition.type == ProductType::Consumable) {
    Release(p->definition.storeId);
    // The transaction id comes from the stored row rather than from the product in memory, so the
    // receipt changed is the one this purchase was recorded with.
    SetReceiptState(h->second.second, ReceiptState::Consumed);
    p->receipt.clear();
  } else {
    Hold(p->definition.storeId, Held::Owned, h->second.second);
    SetReceiptState(h->second.second, ReceiptState::Owned);
    p->hasReceipt = true;
  }
}

// Flags and receipts are cleared first, so a product whose row has gone does not keep its old
// ones. `db` must be open: Initialize checks it, and a restore gets here only after a successful
// Initialize.
void LocalStore::ReadRecord() {
  auto held = ReadHeld();
  for (StoreProduct& p : products) {
    p.hasReceipt = false;
    p.receipt.clear();
    auto h = held.find(p.definition.storeId);
    if (h == held.end()) continue;
    p.transactionId = h->second.second;
    sqlite3_stmt* s = nullptr;
    // -1 marks that no matching receipt row was found.
    int64_t issuedAt = -1;
    if (sqlite3_prepare_v2(db, "SELECT issued_at FROM receipts WHERE transaction_id = ? AND store_id = ?", -1, &s,
                           nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, p.transactionId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, p.definition.storeId.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) issuedAt = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    // A record from before receipts existed gets its receipt now.
    if (issuedAt < 0) {
      issuedAt = DeviceClock::UnixSeconds();
      RecordReceipt(p.transactionId, p.definition.storeId, issuedAt,
                    h->second.first == Held::Owned ? ReceiptState::Owned : ReceiptState::Pending);
    }
    // The same ids, time and key give the same text as at the purchase, so the receipt itself need
    // not be stored.
    p.receipt = ReceiptText(p.definition.storeId, p.transactionId, issuedAt);
    // A pending purchase gets its receipt text but does not count as owned until it is confirmed.
    if (h->second.first == Held::Owned) p.hasReceipt = p.definition.type != ProductType::Consumable;
  }
}

void LocalStore::RecordReceipt(const std::string& transaction, const std::string& storeId, int64_t issuedAt,
                               ReceiptState state) {
  sqlite3_stmt* s = nullptr;
  if (db && sqlite3_prepare_v2(db,
                               "INSERT OR REPLACE INTO receipts(transaction_id, store_id, issued_at, state) "
                               "VALUES (?, ?, ?, ?)",
                               -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, transaction.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, storeId.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, issuedAt);
    sqlite3_bind_int(s, 4, int(state));
    if (sqlite3_step(s) != SQLITE_DONE) Log::Error("Store: cannot record a receipt: {}", sqlite3_errmsg(db));
  }
  sqlite3_finalize(s);
}

// Receipts already handed out stay valid after this, because the state is not part of what Mac
// signs.
void LocalStore::SetReceiptState(const std::string& transaction, ReceiptState state) {
  sqlite3_stmt* s = nullptr;
  if (db && sqlite3_prepare_v2(db, "UPDATE receipts SET state = ? WHERE transaction_id = ?", -1, &s, nullptr) ==
                SQLITE_OK) {
    sqlite3_bind_int(s, 1, int(state));
    sqlite3_bind_text(s, 2, transaction.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(s);
  }
  sqlite3_finalize(s);
}

// The line breaks keep the fields apart: "ab" with "c" and "a" with "bc" give different messages.
// Changing the order, the separator or the prefix would make receipts issued earlier fail in
// Check.
std::string LocalStore::Mac(const std::string& storeId, const std::string& transaction, int64_t issuedAt) const {
  const std::string message = "local\n" + storeId + "\n" + transaction + "\n" + std::to_string(issuedAt);
  return Sha256::ToHex(Sha256::Hmac(receiptKey, message));
}

std::string LocalStore::ReceiptText(const std::string& storeId, const std::string& transaction, int64_t issuedAt) const {
  // The ordered variant keeps the fields as inserted; the default nlohmann object would sort them
  // by name.
  nlohmann::ordered_json r;
  r["store"] = "local";
  r["storeId"] = storeId;
  r["transactionId"] = transaction;
  r["issuedAt"] = issuedAt;
  r["mac"] = Mac(storeId, transaction, issuedAt);
  return r.dump();
}

// Tests the shape, then the signature, then the record, and stops at the first that fails. A
// pending or consumed transaction also comes out as valid, so a caller that cares must look at
// `state`.
ReceiptCheck LocalStore::Check(const std::string& receipt) {
  ReceiptCheck c;
  // Set from the start, as every way out of this method is a verdict on the receipt.
  c.answered = true;
  auto json = nlohmann::json::parse(receipt, nullptr, false);
  // A missing field or one of another type reads as "", so a receipt without a "mac" fails on its
  // length.
  auto text = [&](const char* k) -> std::string {
    return json.is_object() && json.contains(k) && json[k].is_string() ? json[k].get<std::string>() : std::string();
  };
  if (!json.is_object() || text("store") != "local" || !json.contains("issuedAt") ||
      !json["issuedAt"].is_number_integer()) {
    c.why = "not a receipt of this store";
    return c;
  }
  // Until `valid` is true these are only what the text claims.
  c.storeId = text("storeId");
  c.transactionId = text("transactionId");
  const int64_t issuedAt = json["issuedAt"].get<int64_t>();
  const std::string mac = text("mac"), expected = Mac(c.storeId, c.transactionId, issuedAt);
  // Compared in full whatever the first difference, so timing tells nothing.
  uint8_t diff = mac.size() == expected.size() ? 0 : 1;
  for (size_t i = 0; i < mac.size() && i < expected.size(); ++i) diff |= uint8_t(mac[i] ^ expected[i]);
  if (diff != 0 || receiptKey.empty()) {
    c.why = "the signature does not match";
    return c;
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT store_id, issued_at, state FROM receipts WHERE transaction_id = ?", -1, &s,
                         nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, c.transactionId.c_str(), -1, SQLITE_TRANSIENT);
    // Store id and issue time must match the row as well as the transaction id. Otherwise, or with
    // a stored state out of range, `state` stays Unknown and the receipt is turned down below.
    if (sqlite3_step(s) == SQLITE_ROW && reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) == c.storeId &&
        sqlite3_column_int64(s, 1) == issuedAt) {
      const int state = sqlite3_column_int(s, 2);
      if (state >= int(ReceiptState::Pending) && state <= int(ReceiptState::Consumed)) c.state = ReceiptState(state);
    }
  }
  sqlite3_finalize(s);
  if (c.state == ReceiptState::Unknown) {
    c.why = "no such transaction on the record";
    return c;
  }
  c.valid = true;
  return c;
}

void LocalStore::ValidateReceipt(const std::string& receipt, std::function<void(const ReceiptCheck&)> answer) {
  auto call = script.Take("Validate", {{"bytes", receipt.size()}});
  call.Deliver([this, weak = alive.Weak(), receipt, answer, failure = call.failure] {
    if (weak.expired() || !answer) return;
    // Leaves `answered` false, so the caller can tell a check that could not be made from a
    // receipt that was refused.
    if (failure || !db) {
      ReceiptCheck c;
      c.why = failure ? failure->message : "no purchase record";
      return answer(c);
    }
    answer(Check(receipt));
  });
}

void LocalStore::RestoreTransactions(std::function<void(bool)> done) {
  auto call = script.Take("Restore");
  call.Deliver([this, weak = alive.Weak(), done, failure = call.failure] {
    if (weak.expired() || !done) return;
    // Done before the answer, so the callback finds current flags and receipts. Pending purchases
    // are not delivered again here; Initialize does that.
    if (!failure && initialized) ReadRecord();
    done(!failure && initialized);
  });
}
