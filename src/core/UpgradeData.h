#pragma once
// One multiplayer car upgrade ("Engine", "Speed" or "Nitro"): its texts and how
// its price and the car's value grow per level.

#include <string>

class UpgradeData {
 public:
  std::string upgradeName;     // "Engine", "Speed" or "Nitro"; also the title's localisation key
  std::string upgradeDesc;     // localisation key of the description
  std::string upgradeIcon;
  std::string upgradeValName;  // unit shown after a value
  int priceBase = 0;           // price of the first level, multiplayer money
  float priceKoef = 0;         // price growth per level, share of priceBase
  float valKoef = 0;           // value growth per level, share of the car's base value
  int maxLevel = 0;            // highest level the menu sells

  // Price of the next level for a car at `level`: priceBase + priceKoef * priceBase * level,
  // in single precision, rounded half to even.
  int GetPriceByLevel(int level) const;
};
