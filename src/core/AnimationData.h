#pragma once
// What the driver figure does in the car: an animation set chosen by number.

#include "core/IData.h"

#include <string>

class AnimationData : public IData {
 public:
  std::string icon;
  std::string displayName;
  int price_Gold = 0;
  int price_Money = 0;
  int AnimationID = 0;  // given to the figure's animator as "AnimationID"

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
