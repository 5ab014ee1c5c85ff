/*
 * Takes LocalStore through purchases, restarts, refusals, price lists and receipts. Shop notes
 * what the listener callbacks report, and its answer decides whether a delivered purchase is
 * complete or stays pending. Purchases, restores and receipt checks answer through callbacks, so
 * the tests pump frames until the expected result has arrived. A restart is played by opening
 * another store on the same data directory.
 */
#include "ServicesFixture.h"

#include <nlohmann/json.hpp>

namespace {
struct Shop {
  std::vector<std::string> bought;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
  bool ready = false;
  PurchaseAnswer answer = PurchaseAnswer::Complete;
  // The callbacks capture this, so a Shop must stay where it is and outlive the store holding its
  // listener. Declaring the Shop before the store gives that order of destruction.
  StoreListener Listener() {
    StoreListener l;
    l.onInitialized = [this] { ready = true; };
    l.processPurchase = [this](const StoreProduct& p) {
      bought.push_back(p.definition.id);
      // Read at each delivery, so a test can set the answer at any time before the purchase
      // arrives.
      return answer;
    };
    l.onPurchaseFailed = [this](const StoreProduct& p, PurchaseFailureReason r) { failed.push_back({p.definition.id, r}); };
    return l;
  }
};
// Each product has the id the game uses and the id the store uses. Product accepts either, as the
// lookups of START and qz_goldsmall show, while price lists go by the store id.
const std::vector<ProductDefinition> kCatalogue = {{"START", "qz_begin", ProductType::NonConsumable},
                                                   {"SMALL", "qz_goldsmall", ProductType::Consumable}};
}  // namespace

class StoreTest : public ServicesTest {
 protected:
  // Needs a fresh Shop: if ready were already true, the wait would end before this store had
  // initialized. A timeout is recorded as a test failure, but the store is still returned.
  std::unique_ptr<LocalStore> Open(Shop& shop, LocalStoreConfig c) {
    auto store = std::make_unique<LocalStore>(c);
    store->Initialize(kCatalogue, shop.Listener());
    EXPECT_TRUE(Pump([&] { return shop.ready; }));
    return store;
  }
  ScratchDir dir;
};

TEST_F(StoreTest, APurchaseIsOwnedAfterARestartAndRestored) {
  LocalStoreConfig c;
  c.dataDirectory = dir.path.string();
  c.priceListFile = dir.Write("prices.json", R"({"products": [{"storeId": "qz_begin", "price": "4.99", "currency": "EUR", "priceText": "4,99 €"}]})");
  {
    Shop shop;
    auto store = Open(shop, c);
    auto start = store->Product("START");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->priceText, "4,99 €");
    // Prices are held in millionths of the currency unit: 4.99 * 1,000,000 = 4,990,000.
    EXPECT_EQ(start->priceMicros, 4'990'000);
    EXPECT_EQ(start->currencyCode, "EUR");
    EXPECT_FALSE(start->hasReceipt);
    EXPECT_EQ(store->Product("qz_goldsmall")->priceText, "$0.99") << "unlisted products take the default price";
    store->InitiatePurchase("START");
    store->InitiatePurchase("SMALL");
    ASSERT_TRUE(Pump([&] { return shop.bought.size() == 2; }));
    EXPECT_TRUE(store->Product("START")->hasReceipt);
    EXPECT_FALSE(store->Product("SMALL")->hasReceipt) << "consumables are never owned";
    // START is a non-consumable answered with Complete, so it is owned by now and a second
    // purchase must be refused.
    store->InitiatePurchase("START");
    ASSERT_TRUE(Pump([&] { return shop.failed.size() == 1; }));
    EXPECT_EQ(shop.failed[0].second, PurchaseFailureReason::DuplicateTransaction);
  }
  // The first store was destroyed with its block, so the ownership seen from here on has to come
  // from the data directory.
  Shop again;
  auto store = Open(again, c);
  EXPECT_TRUE(store->Product("START")->hasReceipt);
  EXPECT_FALSE(store->Product("SMALL")->hasReceipt);
  EXPECT_TRUE(again.bought.empty()) << "completed purchases are not delivered twice";
  // An empty optional means no answer yet, which a plain bool could not tell from a restore that
  // failed.
  std::optional<bool> restored;
  store->RestoreTransactions([&](bool ok) { restored = ok; });
  ASSERT_TRUE(Pump([&] { return restored.has_value(); }));
  EXPECT_TRUE(*restored);
}

TEST_F(StoreTest, APendingPurchaseIsDeliveredAgainAtTheNextStart) {
  LocalStoreConfig c;
  c.dataDirectory = dir.path.string();
  {
    Shop shop;
    shop.answer = PurchaseAnswer::Pending;
    auto store = Open(shop, c);
    store->InitiatePurchase("SMALL");
    ASSERT_TRUE(Pump([&] { return shop.bought.size() == 1; }));
    // Even a consumable cannot be bought again while its earlier purchase waits for confirmation.
    store->InitiatePurchase("SMALL");
    ASSERT_TRUE(Pump([&] { return shop.failed.size() == 1; }));
    EXPECT_EQ(shop.failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
  }
  Shop again;
  auto store = Open(again, c);
  // Nothing is bought in this session, so the one delivery must be the unconfirmed purchase from
  // the first store.
  ASSERT_TRUE(Pump([&] { return again.bought.size() == 1; }));
  EXPECT_EQ(again.bought[0], "SMALL");
}

TEST_F(StoreTest, CancelsNotReadyAndUnknownProductsAnswerFailures) {
  Shop shop;
  LocalStore early;
  // Holding initialization back for five frames guarantees that the purchase below meets a store
  // that is not ready.
  early.Script("Initialize").AfterFrames(5);
  early.Initialize(kCatalogue, shop.Listener());
  early.InitiatePurchase("START");  // answered while the store is not ready yet
  ASSERT_TRUE(Pump([&] { return shop.ready; }));
  ASSERT_EQ(shop.failed.size(), 1u);
  EXPECT_EQ(shop.failed[0].second, PurchaseFailureReason::PurchasingUnavailable);
  EXPECT_TRUE(shop.bought.empty());

  Shop second;
  auto store = Open(second, {});
  // Once spends the scripted failure on START, so NOPE gets the store's own answer for an unknown
  // id. The failure reason travels as the integer code of the error.
  store->Script("Purchase").Fail({"cancelled", int(PurchaseFailureReason::UserCancelled)}).Once();
  store->InitiatePurchase("START");
  store->InitiatePurchase("NOPE");
  ASSERT_TRUE(Pump([&] { return second.failed.size() == 2; }));
  EXPECT_EQ(second.failed[0].second, PurchaseFailureReason::UserCancelled);
  EXPECT_EQ(second.failed[1].second, PurchaseFailureReason::ProductUnavailable);
  EXPECT_TRUE(second.bought.empty());
  EXPECT_TRUE(shop.bought.empty());
  EXPECT_FALSE(store->Product("START")->hasReceipt);
}

TEST_F(StoreTest, MalformedPriceListsFallBackToDefaultPrices) {
  std::vector<std::string> texts = MalformedJsonTexts();
  for (const char* t : {R"({"products": 5})", R"({"products": [5, "x", null]})",
                               R"({"products": [{"storeId": "qz_begin", "price": "-1"}]})",
                               R"({"products": [{"storeId": "qz_begin", "price": "99999999999999999999"}]})",
                               R"({"products": [{"storeId": "qz_begin", "price": 1e300}]})",
                               R"({"products": [{"storeId": "qz_begin", "price": "1.2.3"}]})",
                               R"({"products": [{"storeId": 7, "price": "1.00"}]})"})
    texts.push_back(t);
  // Each text is tried twice: directly in the parser, which must give no entry for qz_begin, and
  // as the file of a whole store, which must still initialize and charge the default price.
  for (const auto& text : texts) {
    std::string why;
    auto list = LocalStore::ParsePriceList(text, &why);
    EXPECT_EQ(list.count("qz_begin"), 0u) << text;
    LocalStoreConfig c;
    c.priceListFile = dir.Write("bad.json", text);
    Shop shop;
    auto store = Open(shop, c);
    EXPECT_EQ(store->Product("START")->priceText, "$0.99") << text;
  }
  struct Case {
    std::string text;
    std::optional<int64_t> micros;
  };
  // Digits are required on both sides of a decimal point, and exponents are refused. Six decimals
  // are the finest a micro amount can hold: 0.5 gives 500,000, while 0.1234567 has seven and gives
  // no value.
  for (const Case& c : {Case{"4.99", 4'990'000}, Case{"1000", 1'000'000'000}, Case{"0.5", 500'000},
                        Case{"0.1234567", std::nullopt}, Case{".5", std::nullopt}, Case{"5.", std::nullopt},
                        Case{"", std::nullopt}, Case{"1e3", std::nullopt}})
    EXPECT_EQ(ParsePriceMicros(c.text), c.micros) << c.text;
}

TEST_F(StoreTest, ReceiptsAreSignedAndFollowTheirTransaction) {
  LocalStoreConfig c;
  c.dataDirectory = dir.path.string();
  Shop shop;
  shop.answer = PurchaseAnswer::Pending;
  auto store = Open(shop, c);
  store->InitiatePurchase("SMALL");
  store->InitiatePurchase("START");
  ASSERT_TRUE(Pump([&] { return shop.bought.size() == 2; }));
  // Copied while the purchase is pending. The same text is checked again after confirmation and
  // then reads Consumed, so the state comes from the store's record and not from the receipt
  // itself.
  const std::string small = store->Product("SMALL")->receipt;
  auto check = [&](const std::string& receipt) {
    std::optional<ReceiptCheck> answer;
    store->ValidateReceipt(receipt, [&](const ReceiptCheck& r) { answer = r; });
    EXPECT_TRUE(Pump([&] { return answer.has_value(); }));
    return answer.value_or(ReceiptCheck{});
  };
  ReceiptCheck pending = check(small);
  EXPECT_TRUE(pending.valid);
  EXPECT_EQ(pending.storeId, "qz_goldsmall");
  EXPECT_EQ(pending.state, ReceiptState::Pending);

  auto edited = nlohmann::json::parse(small);
  // Only the product id changes and the signature stays as it was, so the two no longer belong
  // together and the check must say invalid.
  edited["storeId"] = "qz_goldepic";
  EXPECT_FALSE(check(edited.dump()).valid);
  EXPECT_FALSE(check("{}").valid);
  // A check that could not be made is reported through answered, so callers can tell being offline
  // from a bad receipt.
  store->Script("Validate").Fail({"offline"}).Once();
  EXPECT_FALSE(check(small).answered);

  store->ConfirmPendingPurchase("SMALL");
  store->ConfirmPendingPurchase("START");
  EXPECT_EQ(check(small).state, ReceiptState::Consumed);
  const std::string start = store->Product("START")->receipt;
  EXPECT_EQ(check(start).state, ReceiptState::Owned);

  // Another start of the store on the same record: the same key, the same receipt.
  Shop again;
  auto restarted = Open(again, c);
  EXPECT_EQ(restarted->Product("START")->receipt, start);
  EXPECT_TRUE(restarted->Product("START")->hasReceipt);
}
