#pragma once
// The gold shop: exchanges multiplayer gold for multiplayer money.

class ShopController {
 public:
  static ShopController* instance;

  ShopController();
  ~ShopController();
  ShopController(const ShopController&) = delete;
  ShopController& operator=(const ShopController&) = delete;

  // Spends `gold` for `money`; false (and nothing changes) when the gold is not there.
  bool clickBuyCoins(int gold, int money);
};
