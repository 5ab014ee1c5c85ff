#pragma once
// One career area as the designer made it: its price in single-player money
// (0 opens it by itself) and its locations in play order.

#include "career/LocationData.h"
#include "core/IData.h"

#include <memory>
#include <string>
#include <vector>

class AreaData : public IData {
 public:
  // --- designer fields ---
  std::string Id;  // "Area_<number>"
  std::string icon_;
  std::string displayName_;
  int price_Money = 0;
  float price_Real = 0;  // kept in the record; nothing reads it
  // Shared so that progress records keep their definition alive across a catalogue reload.
  std::vector<std::shared_ptr<const LocationData>> locations;

  std::string GetDisplayName() const override { return displayName_; }
  std::string GetIcon() const override { return icon_; }
};
