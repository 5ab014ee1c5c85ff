/*
 * Covers what the shop windows show and do: store prices and their formatting, the exchange of
 * gold for coins, pack purchases and the choice of cars layout. Start builds the store from
 * config, so prices must be set before it. A purchase made through a window takes effect once
 * Settle has run the queued store work and the service's frames, while the exchange works on the
 * stored gold at once.
 */
#include "PurchaseFixture.h"

#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/culture.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/ShopController.h"
#include "shop/UI_SingleShopController.h"

namespace {

// Amounts are whole millionths of a currency unit, so 24.95 is 24'950'000.
constexpr int64_t kMicros = 1'000'000;

TEST_F(PurchaseTest, PricesFollowTheStore) {
  IAPManager early;
  // Without Init there are no store products, and each getter returns its fallback. An owned
  // product below gives the same 0 and "USD".
  EXPECT_EQ(early.GetPriceID("START"), "N/A");
  EXPECT_EQ(early.GetPriceIDDecimal("START"), 0);
  EXPECT_EQ(early.GetPriceIDicoCode("START"), "USD");

  StorePriceEntry rub{"", "", "99 ₽", "RUB", 99 * kMicros, true};
  config.prices["qz_begin"] = rub;
  config.prices["qz_suvs"] = rub;
  Start();
  EXPECT_EQ(iap->GetPriceID("START"), "99 ₽");
  EXPECT_EQ(iap->codeCurrency, "RUB");
  Buy("START");
  EXPECT_EQ(iap->GetPriceID("START"), "buyed") << "owned: the localised \"buyed\"";
  EXPECT_EQ(iap->GetPriceIDDecimal("START"), 0);
  EXPECT_EQ(iap->GetPriceIDicoCode("START"), "USD");
  Start();
  EXPECT_EQ(iap->codeCurrency, "RUB") << "an owned starter keeps the store's currency";

  struct Case {
    std::vector<std::string> cultures;
    std::string code;
    int64_t micros;
    std::string text;
  };
  // RUB skips de_DE and takes ru_RU's format, with a decimal comma and the sign last. No culture
  // uses XTS, so the bare number is printed without trailing zeros: 495, but 24.95.
  for (const Case& c : {Case{{"de_DE", "ru_RU"}, "RUB", 495 * kMicros, "495,00\u00a0₽"},
                        Case{{"de_DE", "ru_RU"}, "XTS", 495 * kMicros, "495"},
                        Case{{"de_DE"}, "XTS", 24'950'000, "24.95"}}) {
    iap->cultInfo = c.cultures;
    iap->codeCurrency = c.code;
    EXPECT_EQ(iap->GetStringCurrencyPrice(c.micros), c.text) << c.code;
  }
  // The platform's own list: the first culture of a currency's region wins.
  iap->cultInfo = Culture::SpecificCultures();
  iap->codeCurrency = "RUB";
  EXPECT_EQ(iap->GetStringCurrencyPrice(495 * kMicros), "495.00\u00a0₽");
  iap->codeCurrency = "USD";
  EXPECT_EQ(iap->GetStringCurrencyPrice(9'950'000), "$9.95");
}

TEST_F(PurchaseTest, GoldExchangePaysMoreForLargerExchanges) {
  ShopController shop;
  shop.countGold = {10, 50, 100, 250, 500};
  EXPECT_EQ(shop.CoinsOfExchange(0), 100);
  // Larger exchanges have a better rate: 100 / 10 is 10 coins per gold at index 0, and 7000 / 500
  // is 14 at index 4.
  EXPECT_EQ(shop.CoinsOfExchange(4), 7000);
  shop.countGold[3] = 100;
  ProgressStore::SetInt("MP_gold", 150);
  // Costs 100 of the 150 gold and pays 13 coins for each, hence 50 and 1300 below.
  shop.clickBuyCoins(3);
  EXPECT_EQ(ProgressStore::GetInt("MP_gold", 0), 50);
  EXPECT_EQ(ProgressStore::GetInt("MP_money", 0), 1300);
  EXPECT_EQ(PlayerInfo::money, 1300);

  ProgressStore::SetInt("MP_gold", 99);
  // Set apart from the stored 99, one short of the price, so that a refresh is visible even though
  // nothing is bought.
  PlayerInfo::gold = 0;
  shop.clickBuyCoins(3);
  EXPECT_EQ(ProgressStore::GetInt("MP_gold", 0), 99);
  EXPECT_EQ(PlayerInfo::gold, 99) << "the profile is refreshed without the gold as well";
  LogCapture log;
  shop.clickBuyCoins(7);
  EXPECT_TRUE(log.Contains("no gold exchange 7", LogLevel::Error));
}

TEST_F(PurchaseTest, CoinShopBuysPacksAndTabs) {
  Start();
  UI_SingleShopController shop;
  shop.buyCoins(0);
  Settle();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 15000);
  shop.buyCars(0);
  Settle();
  EXPECT_TRUE(ProgressStore::GetBool("SUVsPack", false));
  // Drops the requests of the two purchases above, so the check below sees only the calls that
  // follow.
  store->Scripts().ClearRequests();
  shop.buyCars(0);
  shop.buyCoins(9);
  EXPECT_TRUE(store->Scripts().Requests("Purchase").empty()) << "an owned pack is not bought again";

  Panel* motion = GameObject::Create("winShop")->AddComponent<Panel>();
  shop.mainWindow = motion;
  shop.OpenMainWindow();
  // Closing the panel directly leaves the shop counting itself as open; only after SetClose does
  // OpenMainWindow open it again.
  motion->Close();
  shop.OpenMainWindow();
  EXPECT_FALSE(motion->IsOpen()) << "a second open without a close does nothing";
  shop.SetClose();
  shop.OpenMainWindow();
  EXPECT_TRUE(motion->IsOpen());
}

TEST_F(PurchaseTest, CarsTabLayoutFollowsTheTest) {
  UI_SingleShopController shop;
  GameObject* control = GameObject::Create("carsControl");
  GameObject* test = GameObject::Create("carsTest");
  shop.carsControl = control;
  shop.carsTest = test;
  ABController ab;
  struct Case {
    std::string variant;  // "" for no test
    bool testShown, controlShown;
  };
  for (const Case& c : {Case{"Variant_WindowSingleShopCars_Test", true, false}, Case{"control", false, true},
                        Case{"", false, true}}) {
    // The shop is reused for all cases, so the layout must be chosen anew at each OpenWindow.
    // Clearing removes the previous case's variant; the last case then has no test and falls back
    // to the control layout.
    ab.testsApplied.clear();
    if (!c.variant.empty()) {
      auto forced = std::make_shared<ABTest>("Test_WindowSingleShopCars", c.variant, 100, "");
      forced->testType = ABTest_Type::WindowSingleShopCars;
      ab.testsApplied.push_back(forced);
    }
    shop.OpenWindow("cars");
    EXPECT_EQ(test->ActiveSelf(), c.testShown) << c.variant;
    EXPECT_EQ(control->ActiveSelf(), c.controlShown) << c.variant;
  }
}

}  // namespace
