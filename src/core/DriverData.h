#pragma once
// A driver figure for the multiplayer car. While it sits in the racing car its
// bonuses are added to the car's engine, top speed, nitro time and race reward.

#include "core/IData.h"

#include <string>

class DriverData : public IData {
 public:
  std::string icon;
  std::string displayName;
  int price_Gold = 0;
  int price_Money = 0;
  float change_Speed = 0;   // added to the top speed in km/h
  float change_Engine = 0;  // added to the engine's maximum rpm
  float change_Nitro = 0;   // added to the nitro duration in seconds
  float change_Reward = 0;  // share added to each race reward
  std::string template_;    // the figure's template ("template" in the catalogue)

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
