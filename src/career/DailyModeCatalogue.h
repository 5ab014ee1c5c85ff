#pragma once
// Reads the daily modes, in rotation order, from data/catalogue/daily_modes.json:
//   {"version": 1, "records": [{"mode": "Cargo", "Id": "dm_cargo", "displayName": "...",
//     "description": "...", "icon": "...", "scene": "daily_cargo", "car": "DM_Truck",
//     "ticketsAdd": 3, "progressMax": 12, "rewardList": [ reward items ]}, ...]}
// A mode with an empty or repeated Id, a progressMax below 1, an unknown mode,
// scene or car is logged and left out. The file is read once per app run.

#include "career/DailyModeData.h"

#include <memory>
#include <string>
#include <vector>

class DailyModeCatalogue {
 public:
  using Modes = std::vector<std::shared_ptr<const DailyModeData>>;

  // The shipped modes, read on first use (rewards need the registry, AllData).
  static const Modes& Default();
  // From a JSON text; `origin` names it in error lines. Scenes and cars are
  // checked against the content when `checkContent` is set.
  static Modes LoadFromText(const std::string& json, const std::string& origin, bool checkContent = true);
  // For tests: the next Default() reads the file again.
  static void Reset();
};
