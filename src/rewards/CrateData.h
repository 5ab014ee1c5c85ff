#pragma once
// A crate kind of the multiplayer side: its name, size, prices, how long an
// emptied stock takes to recover, how many free openings a day it gives, and
// the rewards an opening can roll.

#include "core/Currency.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CrateData_Item;

class CrateData {
 public:
  // Stored as its number in the catalogue.
  enum class Size : int { Small = 0, Medium = 1, Big = 2 };

  std::string crateName;    // identity of the kind, key of the player's record
  std::string displayName;  // localisation key of the shown name
  Size size = Size::Small;
  std::string icon;
  std::string skin;         // texture of the 3D crate
  int numFree_Max = 0;      // free openings per day (Small only)
  int ID_Notification = 0;
  int timeRecovery_day = 0;
  int timeRecovery_hour = 0;
  int timeRecovery_min = 0;
  int price_Gold_x1 = 0;
  int price_Money_x1 = 0;
  int price_Gold_x5 = 0;
  int price_Money_x5 = 0;
  std::vector<std::shared_ptr<CrateData_Item>> rewardList;  // possible rewards
  int rewardNum = 0;        // non-currency items rolled per opening

  // --- timers (the game clock's Unix seconds) ---
  int64_t GetTimeRecoveryInSeconds() const;
  int64_t ResetTimerFreeDay() const;  // now + one day
  int64_t ResetTimer() const;         // now + the recovery time

  // --- content ---
  // One random non-currency item of rewardList (null when there is none). An
  // item without target cars gets a random owned car to show with it.
  std::shared_ptr<CrateData_Item> GetItemRandom() const;
  // The first item that pays `currency`, or null.
  std::shared_ptr<CrateData_Item> GetItemCurrency(Currency currency) const;
};
