#pragma once
// The player's picture in races and leagues. Avatars come only from rewards, so
// they carry no price.

#include "core/IData.h"

#include <string>

class AvatarData : public IData {
 public:
  std::string icon;
  std::string displayName;

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }
};
