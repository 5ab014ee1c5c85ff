#pragma once
// A multiplayer paint colour a car can wear: bought or won per car.

#include "core/IData.h"
#include "platform/math.h"

#include <string>

class ColorData : public IData {
 public:
  Color color;              // the car's paint
  std::string icon;
  std::string displayName;  // identity in every stored text
  int price_Gold = 0;
  int price_Money = 0;

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
