#pragma once
// A multiplayer flag a car can wear: bought or won per car, shown on the car's pole.

#include "core/IData.h"

#include <string>

class FlagData : public IData {
 public:
  std::string icon;
  std::string displayName;  // identity in every stored text
  std::string texture;      // put on the car's flag
  int price_Gold = 0;       // 0 or less: not sold for gold
  int price_Money = 0;      // 0 or less: not sold for money

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
