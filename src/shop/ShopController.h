#pragma once
// The multiplayer gold shop (`Hub/winShopGold`): five gold packs sold for real
// money and five exchanges of multiplayer gold into multiplayer money, the
// larger ones paying more money per gold.

#include "platform/engine.h"

#include <string>
#include <vector>

class Text;

class ShopController : public Component {
 public:
  static inline Ref<ShopController> instance;

  ShopController();
  ~ShopController() override;
  ShopController(const ShopController&) = delete;
  ShopController& operator=(const ShopController&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::vector<Ref<Text>> prices;          // price texts of "SMALL" .. "EPIC"
  std::vector<Ref<Text>> textCountGold;   // gold in each pack
  int koefGoldToCoin = 10;                // money per gold of an exchange
  std::vector<int> countGold;             // gold cost of exchange i
  std::vector<Ref<Text>> priceCoinText;   // gold cost of exchange i
  std::vector<Ref<Text>> countCoinsText;  // money given by exchange i
  Ref<GameObject> winBuyed;               // shown after a gold pack purchase
  Ref<Text> desc;

  // --- lifecycle ---
  void OnEnable() override;

  // A pack's buy button ("SMALL" .. "EPIC").
  void clickBuy(const std::string& productId);
  // Exchange i (0..4): the gold cost for its money, when the gold is there; the
  // profile and top bar are refreshed either way. Another i is logged.
  void clickBuyCoins(int i);
  // Money exchange i gives: c × k + c × i.
  int CoinsOfExchange(int i) const;
  // The bought window with the store's title and description.
  void ShowBought(const std::string& title, const std::string& description);
};
