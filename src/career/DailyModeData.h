#pragma once
// The daily challenge modes as the designer lays them out (data/catalogue/daily_modes.json)
// and the player's record of each: its progress towards the reward and whether the
// reward was taken.

#include "rewards/CrateData_Item.h"

#include <memory>
#include <string>
#include <vector>

// Which rule set a daily run plays; stored as int.
enum class DailyModeType : int {
  Cargo = 0,
  Gravity = 1,
  Armageddon = 2,
  Weather = 3,
  Circus = 4,
  Football = 5,
  Danger = 6,
  Survival = 7,
};

// How a daily run ended; stored as int.
enum class FinishType : int { Finish = 0, NoFuel = 1, Crash = 2, NoCargo = 3, Bang = 4 };

struct DailyModeData {
  DailyModeType mode = DailyModeType::Cargo;
  std::string Id;           // the mode's key in the stored texts; unique
  std::string displayName;  // localisation key of the name (also the analytics name)
  std::string description;  // localisation key of the description
  std::string icon;
  std::string scene;        // the scene a run loads
  std::string car;          // the car template every run of the mode drives
  int ticketsAdd = 0;       // tickets granted when the day leaves this mode
  int progressMax = 1;      // progress needed for the reward
  std::vector<std::shared_ptr<CrateData_Item>> rewardList;  // granted in order
};

class DailyModeInfo {
 public:
  std::shared_ptr<const DailyModeData> dailyModeData;  // none for a stored id that matches no mode
  int progress = 0;
  bool isReceived = false;

  // "Id,progress,True|False"; "" for a record without a mode.
  std::string GetInfoAsString() const;
  // Marks the reward taken and grants every item in order.
  void GetRewards();
  // A taken reward whose single-player car is not owned grants that car again.
  void CheckRewards();
};
