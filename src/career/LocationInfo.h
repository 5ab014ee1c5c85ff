#pragma once
// The player's progress on one location: bought early, finished, the best run
// time and the distinct cars that finished it; and the stars that follow from
// them. One entry of the "Locations" progress text.

#include "career/LocationData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class LocationInfo {
 public:
  // Best time of a location nobody has finished yet.
  static constexpr float kNoTime = 1000000.0f;

  LocationInfo() = default;
  LocationInfo(std::shared_ptr<const LocationData> data, bool bought, bool finished, float bestTime,
               std::vector<std::string> carList);

  std::shared_ptr<const LocationData> locationData;
  bool isBuyed = false;
  bool isFinished = false;
  float time = kNoTime;
  std::vector<std::string> cars;  // template names, in order of first finish

  // --- stars ---
  // 0 unfinished; else 1, +1 best time strictly below par, +1 five or more cars,
  // +1 the star car among the cars.
  int stars() const;
  // finished; time below par; more than four cars; star car among the cars.
  std::array<int, 4> starsArr() const;

  // --- text ---
  // "id,bought,finished,seconds[,car...]"; "" without definition.
  std::string GetInfoAsString() const;
  // Display names of the cars joined by ",".
  std::string GetCarsAsString() const;

  // Raises the record (flags only set, a lower time only, a new car once) and
  // saves both progress texts. A time of -1 means "no time".
  void SetProgress(bool bought, bool finished, float newTime, const std::string& carName);

  const std::string& Id() const;
};
