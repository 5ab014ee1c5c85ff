#pragma once
// A medal of one run: a target for the run total of one trick, paying
// experience and money when reached. Judged afresh from the trick totals.

#include "core/IData.h"
#include "run/TrickType.h"

#include <string>

class MedalData : public IData {
 public:
  std::string icon;
  std::string displayName;  // shown unchanged
  std::string displayDesc;  // shown unchanged
  int reward_Exp = 0;
  int reward_Money = 0;
  int valMax = 1;  // target of the run total; the catalogue rejects 0 or less
  TrickType trick = TrickType::TwoWheels;

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
