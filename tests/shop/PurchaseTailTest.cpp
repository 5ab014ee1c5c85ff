/*
 * Checks what follows a purchase's grant, plus the gold exchange and the shop window, on
 * controllers called directly with no store started. Results are read from the stored keys and
 * from PlayerInfo, whose static state the fixture resets around its tests.
 */
#include "shop/IAPManager.h"
#include "shop/ShopController.h"
#include "shop/UI_SingleShopController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class PurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerInfo::Reset();
    playfab.isNeedConnect = true;
  }
  void TearDown() override { PlayerInfo::Reset(); }
  ScopedDeviceStorage storage;
  PlayfabController playfab;
};

TEST_F(PurchaseTest, EveryPurchaseEndsWithReloadPaysAndPush) {
  IAPManager iap;
  ProgressStore::SetInt("MP_gold", 250);
  iap.ProcessPurchase("gold_small");
  iap.ProcessPurchase("gold_small");
  // Nothing here writes this field, and it began from a reset, so 250 shows that the stored gold
  // was reloaded.
  EXPECT_EQ(PlayerInfo::gold, 250);
  EXPECT_EQ(ProgressStore::GetInt("pays", 0), 2);
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 2);
}

TEST_F(PurchaseTest, GoldExchangeNeedsTheGold) {
  ShopController shop;
  ProgressStore::SetInt("MP_gold", 10);
  EXPECT_FALSE(shop.clickBuyCoins(20, 1000));
  EXPECT_FALSE(shop.clickBuyCoins(-5, 1000));
  // The exact balance is enough: 10 - 10 leaves 0, which the -1 default below tells from a missing
  // key.
  EXPECT_TRUE(shop.clickBuyCoins(10, 1000));
  EXPECT_EQ(ProgressStore::GetInt("MP_gold", -1), 0);
  EXPECT_EQ(PlayerInfo::money, 1000);
}

TEST(SingleShopTest, CoinsTabAndOneOpenMotion) {
  UI_SingleShopController shop;
  shop.OpenMainWindow();
  shop.OpenMainWindow();
  shop.OpenWindow("coins");
  EXPECT_EQ(shop.openMotions, 1);
  EXPECT_EQ(shop.openTab, "coins");
}

}  // namespace
