#pragma once
// A multiplayer car definition: its identity (the display name), the blueprints
// that make it the player's, and its base engine, speed and nitro values that
// the upgrades raise per level.

#include "core/IData.h"

#include <string>

class UpgradeData;

class CarData : public IData {
 public:
  std::string icon;
  std::string displayName;      // identity, store key of its record, blueprint name
  int reqCraft = 0;             // blueprints needed to own the car
  std::string templateOffline;  // car template the garage showroom shows
  int engineBase = 0;
  int speedBase = 0;
  int nitroBase = 0;

  std::string GetDisplayName() const override { return displayName; }
  std::string GetIcon() const override { return icon; }

  // --- values by upgrade level (the registry's "Engine", "Speed", "Nitro") ---
  int GetEngineByLevel(int level) const;
  int GetSpeedByLevel(int level) const;
  int GetNitroByLevel(int level) const;
  // base + valKoef * base * level, rounded half to even; the base is chosen by the
  // upgrade's name and is 0 for an unknown name or a missing upgrade.
  int GetValByUpgradeAndLevel(const UpgradeData* upgrade, int level) const;
};
