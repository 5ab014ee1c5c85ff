#pragma once
// A blueprint of a multiplayer car. Enough blueprints of one car make it the player's.

#include <string>

class CraftData {
 public:
  std::string craftName;  // the displayName of the multiplayer car it builds
  std::string Icon;
};
