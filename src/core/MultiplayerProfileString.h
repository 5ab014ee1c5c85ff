#pragma once
// The multiplayer profile as one text, the backend's "mp" entry: fields joined
// by "/", numbers in decimal, booleans "True"/"False". Fields 0 to 16 are always
// written, 17 (the league season) only while the league service exists; older
// saves end earlier, so a reader asks Has() before taking a later field.
//
//  0 name            6 crates (CrateListString)    12 daily reward index
//  1 fuel tickets    7 drivers                     13 areas progress
//  2 money           8 animations                  14 locations progress
//  3 gold            9 avatars                     15 multiplayer unlocked
//  4 rename free    10 emojis                      16 daily reward time stamp
//  5 current car    11 cars (CarListString)        17 league season

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MultiplayerProfileString {
 public:
  enum Field : int {
    Name = 0,
    Fuel = 1,
    Money = 2,
    Gold = 3,
    RenameFree = 4,
    CurrentCar = 5,
    Crates = 6,
    Drivers = 7,
    Animations = 8,
    Avatars = 9,
    Emojis = 10,
    Cars = 11,
    RewardCurr = 12,
    Areas = 13,
    Locations = 14,
    AccessMP = 15,
    RewardTimeStamp = 16,
    LeagueSeason = 17,
  };
  static constexpr size_t alwaysWritten = 17;  // fields 0 to 16

  MultiplayerProfileString() = default;
  // Splits a stored or received text; never fails (an empty text has one empty field).
  static MultiplayerProfileString Parse(std::string_view text);

  // --- reading ---
  size_t Count() const { return fields.size(); }
  bool Has(Field f) const { return static_cast<size_t>(f) < fields.size(); }
  const std::string& Text(Field f) const;  // "" when absent
  // Nothing when the field is absent or not a number / boolean.
  std::optional<int32_t> Int(Field f) const;
  std::optional<int64_t> Long(Field f) const;
  std::optional<bool> Bool(Field f) const;

  // --- writing ---
  // Sets a field, growing the text to reach it. A "/" in a value would shift
  // every later field, so it is removed (and logged).
  void SetText(Field f, std::string value);
  void SetNumber(Field f, int64_t value) { SetText(f, std::to_string(value)); }
  void SetBool(Field f, bool value) { SetText(f, value ? "True" : "False"); }
  std::string ToString() const;

 private:
  std::vector<std::string> fields;
};
