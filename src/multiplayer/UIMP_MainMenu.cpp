#include "multiplayer/UIMP_MainMenu.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/PlayerInfo.h"
#include "core/UpgradeData.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "rewards/AchievementSet.h"

#include <fmt/format.h>

void UIMP_MainMenu::SpawnCar_MP() {
  AllData* data = AllData::Instance;
  const int index = PlayerInfo::currentCar_MP;
  if (data == nullptr || index < 0 || index >= static_cast<int>(data->Cars.size()) || !data->Cars[index]) {
    Log::Warning("UIMP_MainMenu: no car at index {}", index);
    return;
  }
  shownCar = data->Cars[index];
  const auto info = PlayerInfo::GetCarProgress(shownCar->displayName, true);
  const int crafts = info ? info->crafts : 0;
  isOwned = crafts >= shownCar->reqCraft;
  if (isOwned) {
    craftsText.clear();
    ProgressStore::SetInt("currenCar_MP", index);
  } else {
    craftsText = fmt::format("{}/{}", crafts, shownCar->reqCraft);
  }
}

bool UIMP_MainMenu::BuyUpgrade(CarInfo& car, const UpgradeData& upgrade) {
  const int level = car.GetUpgrade(upgrade.upgradeName);
  if (level >= upgrade.maxLevel) {
    Log::Warning("UIMP_MainMenu: {} of {} is already at level {}", upgrade.upgradeName, car.carName, level);
    return false;
  }
  const int price = upgrade.GetPriceByLevel(level);
  if (PlayerInfo::money < price) {
    Log::Info("UIMP_MainMenu: {} costs {}, the player holds {}", upgrade.upgradeName, price, PlayerInfo::money);
    return false;
  }
  PlayerInfo::SetCurrency(Currency::Money, false, price);
  car.SetUpgrade(upgrade.upgradeName);
  if (AchievementSet::instance != nullptr) AchievementSet::instance->Mechanic();
  return true;
}

void UIMP_MainMenu::Close() { PlayerInfo::isNeedOpenMPInGarage = false; }

void UIMP_MainMenu::OnDisable() { Close(); }

DUSTLINE_COMPONENT(UIMP_MainMenu)
