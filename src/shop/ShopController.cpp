/*
 * Fills the gold shop's labels whenever it is enabled and carries out its two kinds of trade.
 * Packs are passed to IAPManager by product id, while exchanges are settled here against the
 * stored MP_gold and MP_money. The labels and the exchange both use CoinsOfExchange, so the amount
 * shown is the amount paid while the designer fields stay unchanged.
 */
#include "shop/ShopController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/IAPManager.h"
#include "shop/ShopLinks.h"

#include <algorithm>
#include <climits>

namespace {
// The order matters: the index also selects the labels and is passed to GoldOfPack.
const char* const kPacks[] = {"SMALL", "NORMAL", "MEDIUM", "BIG", "EPIC"};

// A label list shorter than five, or one with empty slots, is simply filled as far as it goes.
void SetText(const std::vector<Ref<Text>>& labels, size_t i, const std::string& value) {
  if (i < labels.size() && labels[i]) labels[i]->text = value;
}
}  // namespace

ShopController::ShopController() { instance = this; }

ShopController::~ShopController() {
  if (instance.Get() == this) instance = nullptr;
}

void ShopController::Describe(FieldVisitor& f) {
  f("prices", prices);
  f("textCountGold", textCountGold);
  f("koefGoldToCoin", koefGoldToCoin);
  f("countGold", countGold);
  f("priceCoinText", priceCoinText);
  f("countCoinsText", countCoinsText);
  f("winBuyed", winBuyed);
  f("desc", desc);
}

void ShopController::OnEnable() {
  instance = this;
  IAPManager* iap = IAPManager::instance;
  for (size_t i = 0; i < 5; ++i) {
    SetText(prices, i, iap ? iap->GetPriceID(kPacks[i]) : "N/A");
    SetText(textCountGold, i, std::to_string(iap ? iap->GoldOfPack(int(i)) : 0));
    SetText(priceCoinText, i, std::to_string(i < countGold.size() ? countGold[i] : 0));
    SetText(countCoinsText, i, std::to_string(CoinsOfExchange(int(i))));
  }
  UI_Garage_controller::SetShown(winBuyed, false);
}

void ShopController::clickBuy(const std::string& productId) {
  if (IAPManager::instance) IAPManager::instance->OnPurchaseClicked(productId);
}

// With c = 100, k = 10 and i = 2 this gives 1000 + 200 = 1200, or 12 money per gold. The 64-bit
// product is clamped, so large designer values cannot wrap.
int ShopController::CoinsOfExchange(int i) const {
  if (i < 0 || i >= int(countGold.size())) return 0;
  const int64_t c = countGold[size_t(i)];
  return int(std::clamp<int64_t>(c * koefGoldToCoin + c * i, 0, INT_MAX));
}

void ShopController::clickBuyCoins(int i) {
  if (i < 0 || i > 4 || i >= int(countGold.size())) {
    Log::Error("ShopController: there is no gold exchange {}", i);
    return;
  }
  const int c = countGold[size_t(i)];
  const int gold = ProgressStore::GetInt("MP_gold", 0);
  // A cost of zero or less trades nothing, so a bad entry cannot hand out gold.
  if (c > 0 && gold >= c) {
    const int money = CoinsOfExchange(i);
    // Summed in 64 bits and capped at INT_MAX when stored, so a nearly full balance does not turn
    // negative.
    const int64_t sum = int64_t(ProgressStore::GetInt("MP_money", 0)) + money;
    ProgressStore::SetInt("MP_gold", gold - c);
    ProgressStore::SetInt("MP_money", int(std::min<int64_t>(sum, INT_MAX)));
    ShopLinks::Dollars(money, "shop_dollars" + std::to_string(i));
    ShopLinks::Gold(c, "", "shop_dollars" + std::to_string(i));
    // Both balances and the analytics calls come first, then the local save, then the push.
    ProgressStore::Save();
    ShopLinks::PushSave();
  }
  PlayerInfo::Load("");
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->UpdateMPText();
}

void ShopController::ShowBought(const std::string& title, const std::string& description) {
  UI_Garage_controller::SetShown(winBuyed, true);
  if (desc) desc->text = title + " " + description;
}

DUSTLINE_COMPONENT(ShopController)
DUSTLINE_METHOD(ShopController, clickBuy)
DUSTLINE_METHOD(ShopController, clickBuyCoins)
