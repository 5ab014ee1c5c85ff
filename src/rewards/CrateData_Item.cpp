/*
 * Hands one reward to the player by finding out which concrete type craft has and updating the
 * matching record. SaveReward and SaveRewardInBatch share Grant and differ only in the backend
 * push that follows it. A single-player car named in carOffline takes precedence over craft. Flags
 * and colours also depend on cars and carRandom, the latter being set when a crate rolls the item.
 */
#include "rewards/CrateData_Item.h"

#include "core/AnimationData.h"
#include "core/AvatarData.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/ColorData.h"
#include "core/DriverData.h"
#include "core/FlagData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/CurrencyData.h"

namespace {

// Without a controller the push is skipped, and the grant stays in the local progress.
void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

}  // namespace

// A reward that is neither a flag nor a colour changes nothing.
void CrateData_Item::SaveRewardToCar(const std::shared_ptr<IData>& reward, const std::shared_ptr<CarInfo>& car) {
  if (car == nullptr) {
    Log::Warning("CrateData_Item: no car to take {}", reward ? reward->GetDisplayName() : "");
    return;
  }
  if (auto flag = std::dynamic_pointer_cast<FlagData>(reward)) {
    car->AddFlag(flag, false);
  } else if (auto color = std::dynamic_pointer_cast<ColorData>(reward)) {
    car->AddColor(color, false);
  }
}

void CrateData_Item::SaveReward() {
  // The grant comes first so that the pushed save already contains it.
  Grant();
  PushSave();
}

void CrateData_Item::SaveRewardInBatch() { Grant(); }

void CrateData_Item::Grant() {
  // This path ends the grant early, so craft, cars and num play no part for such an item.
  if (!carOffline.empty()) {
    if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Car(carOffline, "assembly");
    ProgressStore::SetBool(carOffline, true);
    ProgressStore::Save();
    PlayerInfoOffline::TryViewNewCar();
    return;
  }
  // The casts from here on are independent tests. A null craft fails them all and grants nothing,
  // but still reaches the reset of carRandom at the end.
  if (auto car = std::dynamic_pointer_cast<CarData>(craft)) {
    std::shared_ptr<CarInfo> record = PlayerInfo::GetCarProgress(car->displayName, true);
    if (record != nullptr) {
      record->crafts += num;
      // The blueprints are added to the record first and then written back through PlayerInfo.
      PlayerInfo::SetCarProgress(*record);
    }
  }
  if (auto currency = std::dynamic_pointer_cast<CurrencyData>(craft)) {
    PlayerInfo::SetCurrency(currency->currency, true, num);
    if (AnalyticEvents::instance != nullptr) {
      // Only gold and money send an event; another currency is credited without one.
      if (currency->currency == Currency::Gold) AnalyticEvents::instance->Gold(num, "chest", "", "", "chest");
      if (currency->currency == Currency::Money) AnalyticEvents::instance->Dollars(num, "chest", "", "", "chest");
    }
  }
  if (std::dynamic_pointer_cast<FlagData>(craft) || std::dynamic_pointer_cast<ColorData>(craft)) {
    // Target cars, when listed, each receive the item, and carRandom is then ignored. Null entries
    // are skipped.
    if (!cars.empty()) {
      for (const auto& car : cars) {
        if (car != nullptr) SaveRewardToCar(craft, PlayerInfo::GetCarProgress(car->displayName, true));
      }
    } else {
      // The car the screen showed with the item gets it; without one a car is picked now
      // (none at all is logged and grants nothing).
      SaveRewardToCar(craft, carRandom != nullptr ? carRandom : PlayerInfo::GetRandomAvailableCarInfo());
    }
  }
  if (auto driver = std::dynamic_pointer_cast<DriverData>(craft)) {
    PlayerInfo::AddDriver(driver, false);
    PlayerInfo::SaveDrivers();
  }
  if (auto animation = std::dynamic_pointer_cast<AnimationData>(craft)) {
    PlayerInfo::AddAnimation(animation, false);
    PlayerInfo::SaveAnimations();
  }
  if (auto avatar = std::dynamic_pointer_cast<AvatarData>(craft)) {
    PlayerInfo::AddAvatar(avatar, false);
    PlayerInfo::SaveAvatars();
  }
  // The item is shared with the crate definition, so a car left here would also receive the next
  // grant of the same item.
  carRandom = nullptr;
}

// Two target cars A and B give "A,B". For a rolled item the name must be read before the grant,
// because Grant clears carRandom and the answer then falls back to "Random".
std::string CrateData_Item::GetCarNames() const {
  if (!cars.empty()) {
    std::string names;
    for (const auto& car : cars) {
      if (!names.empty()) names += ",";
      if (car != nullptr) names += car->displayName;
    }
    return names;
  }
  if (carRandom != nullptr) return carRandom->carName;
  return "Random";
}
