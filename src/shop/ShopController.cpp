#include "shop/ShopController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"

#include <climits>


ShopController::ShopController() { instance = this; }

ShopController::~ShopController() {
  if (instance.Get() == this) instance = nullptr;
}

bool ShopController::clickBuyCoins(int gold, int money) {
  const int held = ProgressStore::GetInt("MP_gold", 0);
  if (gold <= 0 || money <= 0 || held < gold) return false;
  const int64_t newMoney = static_cast<int64_t>(ProgressStore::GetInt("MP_money", 0)) + money;
  ProgressStore::SetInt("MP_gold", held - gold);
  ProgressStore::SetInt("MP_money", newMoney > INT_MAX ? INT_MAX : static_cast<int>(newMoney));
  ProgressStore::Save();
  PlayerInfo::Load("");
  if (UI_Garage_controller::instance != nullptr) UI_Garage_controller::instance->UpdateMPText();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
  return true;
}

DUSTLINE_COMPONENT(ShopController)
