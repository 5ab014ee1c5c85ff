/*
 * Finds the season-end row for a place and grants what it holds. SaveRewardForPlace picks the row
 * through GetRewardForPlace, and SaveAllRewards then pays currency and cars into the player's
 * stores, pushing a save after each grant. A place without a row is logged and pays nothing.
 */
#include "multiplayer/League.h"

#include "core/CarsList.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

namespace {

void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

bool IsType(const LeagueRewardItem& item, const std::string& type) {
  if (type == "Money") return item.currency == Currency::MoneySingle;
  if (type == "Exp") return item.currency == Currency::ExpSingle;
  if (type == "Car") return !item.car.empty();
  return false;
}

}  // namespace

// From 4 to 10 covers 4 through 10, from 11 to 0 covers 11 and beyond, and from 0 to 3 covers 3
// alone.
bool LeagueReward::Covers(int place) const {
  if (from != 0) return from <= place && (to == 0 || place <= to);
  return place == to;
}

bool LeagueReward::HasRewardType(const std::string& type) const { return GetRewardItem(type) != nullptr; }

// Returns the first match as a pointer into `rewards`, so it holds only while that list is
// unchanged.
const LeagueRewardItem* LeagueReward::GetRewardItem(const std::string& type) const {
  for (const LeagueRewardItem& item : rewards) {
    if (IsType(item, type)) return &item;
  }
  return nullptr;
}

// The two parts of an item are independent: one holding both a currency and a car grants both and
// pushes twice. Calling this again adds the currency again, as nothing here marks the row as paid.
void LeagueReward::SaveAllRewards() const {
  for (const LeagueRewardItem& item : rewards) {
    if (!item.rewardData.empty()) {
      Log::Debug("SaveRewardCurrency: {} x{}", item.rewardData, item.rewardNum);
      if (item.currency) {
        PlayerInfo::SetCurrency(*item.currency, true, item.rewardNum);
        PushSave();
      } else {
        // An unknown currency skips just this amount; the item's car and the later items are still
        // granted.
        Log::Error("SaveRewardCurrency: {} is not a currency; nothing granted", item.rewardData);
      }
    }
    if (!item.car.empty()) {
      Log::Debug("SaveRewardCar: {}", item.car);
      ProgressStore::SetBool(item.car, true);
      if (CarsList::instance) CarsList::instance->SetupCarsSorted();
      PlayerInfoOffline::carNew = item.car;
      // Outside the hub the car waits in carNew: the hub announces it when it starts.
      if (UI_Garage_controller::instance != nullptr) PlayerInfoOffline::ShowNewCarWindow(item.car);
      PushSave();
    }
  }
  Log::Debug("SaveAllRewards!");
}

// Where rows overlap, the earlier one in the list wins.
const LeagueReward* League::GetRewardForPlace(int place) const {
  for (const LeagueReward& row : rewards) {
    if (row.Covers(place)) return &row;
  }
  Log::Debug("GetRewardForPlace is null in league: {}", name);
  return nullptr;
}

void League::SaveRewardForPlace(int place) const {
  Log::Debug("SaveRewardForPlace: {}, league: {}", place, name);
  const LeagueReward* row = GetRewardForPlace(place);
  if (row == nullptr) {
    Log::Info("League {}: no reward for place {}", name, place);
    return;
  }
  row->SaveAllRewards();
}
