#pragma once
// The wear record of one single-player car under the repair rule: runs counted
// since the last repair and, once the third run is counted, when the repair ends.
// Stored as "numRace,timeStamp" under "CarRepair_" + the car's template name.

#include <cstdint>
#include <string>

class CarRepair {
 public:
  static constexpr int kRacesToRepair = 3;
  static constexpr int64_t kRepairSeconds = 3600;
  static constexpr int64_t kAdvertSkipSeconds = 1800;

  CarRepair(std::string carNamePrefab, int numRace, int64_t timeStamp);

  std::string carNamePrefab;
  int numRace = 0;        // 0..3; 3 = in repair
  int64_t timeStamp = 0;  // Unix second the repair ends; 0 when not in repair

  bool isRepair() const { return numRace == kRacesToRepair && timeStamp != 0; }
  int64_t timer() const;  // timeStamp − now

  // Counts one run; the third puts the car into repair (a fourth starts it over).
  void AddDamage();
  // Takes an advert's worth of time off the repair.
  void AddRepair();
  // Ends the repair when it is due; true when it ended now.
  bool UpdateTimer();
  void Save() const;
  std::string GetTimerAsString() const;

  static std::string StoreKey(const std::string& templateName) { return "CarRepair_" + templateName; }
  // Now in whole Unix seconds: the game clock once initialised, else the device's local time.
  static int64_t Now();
};
