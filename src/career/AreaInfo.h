#pragma once
// The player's progress on one area: whether it is bought (open). One entry of
// the "Areas" progress text; also the area's purchase with single-player money.

#include "career/AreaData.h"

#include <memory>
#include <string>

class AreaInfo {
 public:
  AreaInfo() = default;
  AreaInfo(std::shared_ptr<const AreaData> data, bool bought) : areaData(std::move(data)), isBuyed(bought) {}

  std::shared_ptr<const AreaData> areaData;
  bool isBuyed = false;

  // "Area_N,True"; "" without definition.
  std::string GetInfoAsString() const;
  // Sets the flag as given and saves both progress texts.
  void SetProgress(bool bought);
  // Buys the area with single-player money; false (and the shop opened on its
  // coins tab) when the money does not reach the price.
  bool Buy();
  // Collected stars as a percentage of four per location, nearest whole number.
  int GetProgressInPercent() const;
  // Every location of the area has at least one star.
  bool IsAllLocationsIsFinish() const;

  const std::string& Id() const;
};
