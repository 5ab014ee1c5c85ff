#pragma once
// The gold shop: exchanges multiplayer gold for multiplayer money.

#include "platform/engine.h"

class ShopController : public Component {
 public:
  static inline Ref<ShopController> instance;

  ShopController();
  ~ShopController() override;
  ShopController(const ShopController&) = delete;
  ShopController& operator=(const ShopController&) = delete;

  // Spends `gold` for `money`; false (and nothing changes) when the gold is not there.
  bool clickBuyCoins(int gold, int money);
};
