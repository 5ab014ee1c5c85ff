#pragma once
// Reads designer-placed reward items (crate contents, calendar days, free-stuff
// steps) from catalogue JSON into CrateData_Item, resolving what they name in
// the registry:
//   {"craft": {"kind": "Car"|"Flag"|"Color"|"Driver"|"Animation"|"Avatar"|"Emoji", "name": "..."},
//    "num": 1, "num_min": 0, "num_max": 0, "cars": ["Buggy"], "carOffline": "<car template>"}
//   {"craft": {"kind": "Currency", "currency": "Gold", "name": "...", "icon": "..."}, ...}
// An item that names something the registry does not know is logged and left out.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class AllData;
class CrateData_Item;

class RewardItemReader {
 public:
  explicit RewardItemReader(const AllData& registry) : registry(registry) {}

  // One item; null (logged with `where`) when it cannot be used.
  std::shared_ptr<CrateData_Item> Read(const nlohmann::json& item, const std::string& where) const;
  // Every usable item of a JSON list; a value that is not a list gives none.
  std::vector<std::shared_ptr<CrateData_Item>> ReadList(const nlohmann::json& list, const std::string& where) const;

 private:
  const AllData& registry;
};
