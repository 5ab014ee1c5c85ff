#pragma once
// The player's whole single-player progress as one text, the backend's "single"
// entry and the first part of the phone saved game: 15 fields joined by "/".
//
//  0 experience             5 next chest holds a car   10 free trails taken
//  1 money                  6 current car (template)   11 purchase counter
//  2 old levels "1 0 0 1"   7 car records, blank-sep.  12 free-stuff stamp
//  3 fuel tickets           8 trick totals, 5 numbers  13 advert free-stuff stamp
//  4 chest roulette slot    9 first loot box flag      14 free-stuff advert item
//
// Older saves end earlier; the oldest were one "/"-separated line without any
// blank (experience/money/four level flags), converted by FromLegacy. This class
// only splits and joins; the merge into the store is DataForCloudSaveController's.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SingleProgressString {
 public:
  enum Field : int {
    Exp = 0,
    Money = 1,
    OpenLevels = 2,
    FuelSingle = 3,
    CurrentBox = 4,
    IsCarBox = 5,
    CurrentCar = 6,
    Cars = 7,
    Tricks = 8,
    FirstLootBox = 9,
    NumTrail = 10,
    Pays = 11,
    StuffTimeStampFree = 12,
    StuffTimeStampAD = 13,
    StuffItemID = 14,
  };
  static constexpr size_t fieldCount = 15;
  // A current text holds at least the fields up to the car records.
  static constexpr size_t minimumFields = 8;
  // A legacy line holds at least experience and the four level flags.
  static constexpr size_t legacyMinimumParts = 5;
  // The old levels carried in field 2: "openlevel_2" to "openlevel_5".
  static constexpr int firstOldLevel = 2;
  static constexpr int oldLevelCount = 4;

  SingleProgressString() : fields(fieldCount) {}
  // Never fails; an empty text is one empty field.
  static SingleProgressString Parse(std::string_view text);

  // Every current text has blanks (the old-level field alone holds three), the
  // legacy line had none.
  static bool IsLegacy(std::string_view text);
  // The seven-field text a legacy line stands for: experience, money (the local
  // money when the line has five parts), the four flags, 10 fuel tickets, chest 0,
  // no car chest and the given current car. Nothing when it has under five parts.
  static std::optional<SingleProgressString> FromLegacy(std::string_view text, int localMoney,
                                                        const std::string& currentCar);

  size_t Count() const { return fields.size(); }
  bool Has(Field f) const { return static_cast<size_t>(f) < fields.size(); }
  const std::string& Text(Field f) const;  // "" when absent
  void Set(Field f, std::string value);
  std::string ToString() const;

 private:
  std::vector<std::string> fields;
};
