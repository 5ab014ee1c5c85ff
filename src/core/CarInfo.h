#pragma once
// The player's progress record of one multiplayer car: blueprints, the three
// upgrade levels, the flag and colour it wears and the ones it owns. Stored as
// a CarInfoString under the car's display name: nine blank-separated tokens
//   name crafts engine speed nitro flag colour flags,... colours,...
// with "0" for no flag, no colour or an empty list. An older form stops after
// the colour (7 tokens).

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ColorData;
class FlagData;

class CarInfo {
 public:
  std::string carName;  // the car's displayName
  int crafts = 0;       // blueprints collected
  int engine = 0;
  int speed = 0;
  int nitro = 0;
  std::shared_ptr<FlagData> flag_curr;
  std::vector<std::shared_ptr<FlagData>> flags_inventory;  // no duplicates, in the order gained
  std::shared_ptr<ColorData> color_curr;
  std::vector<std::shared_ptr<ColorData>> colors_inventory;

  // The tokens of a CarInfoString: names are looked up in the registry ("0" and
  // names it does not know give none and are left out of the inventories).
  CarInfo(std::string carName, int crafts, int engine, int speed, int nitro, const std::string& flagName,
          const std::string& colorName, const std::string& flagsText, const std::string& colorsText);

  // Reads a CarInfoString of 9 tokens (or the older 7). None when the token
  // count is wrong or a number token is not a number.
  static std::optional<CarInfo> FromString(const std::string& text);

  // --- texts ---
  std::string GetInfoAsString() const;
  // A bot's record for this car: random engine and speed levels below the
  // upgrades' maxLevel, a random flag and colour, no inventories.
  std::string GetRandomInfoAsString() const;

  // --- upgrades ("Engine", "Speed", "Nitro"; other names read 0 and change nothing) ---
  int GetUpgrade(const std::string& upgradeName) const;
  void SetUpgrade(const std::string& upgradeName);  // one level up, then stores the record

  // --- flags and colours (each stores the record) ---
  void AddFlag(const std::shared_ptr<FlagData>& flag, bool isApplyToCurrCar);
  void AddColor(const std::shared_ptr<ColorData>& color, bool isApplyToCurrCar);
  void DelFlag();
  void DelColor();

  bool HasFlag(const std::string& displayName) const;
  bool HasColor(const std::string& displayName) const;
};
