#pragma once
// A set of pictures the player can send to the other car during a race.

#include "core/IData.h"

#include <string>
#include <vector>

class EmojiData : public IData {
 public:
  std::string icon;
  std::string displayName;
  int price_Gold = 0;
  int price_Money = 0;
  std::vector<std::string> emojis;  // sprite names, in the order the race panel shows them

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
