#pragma once
// A reward item as a designer writes it on a component (a calendar day, a
// free-stuff step), in the same shape as the catalogue's crate contents. It is
// resolved into a CrateData_Item against the registry when its owner wakes;
// names the registry does not know are logged and the item left out.

#include "platform/engine/Fields.h"

#include <memory>
#include <string>
#include <vector>

class CrateData_Item;

struct RewardCraftForm {
  std::string kind;      // "Currency", "Car", "Flag", "Color", "Driver", "Animation", "Avatar", "Emoji"
  std::string name;      // the record's name, or a currency's shown name ("GoldSingle")
  std::string currency;  // for "Currency": "MoneySingle", "ExpSingle", "FuelSingle", "Gold", ...
  std::string icon;
  void Describe(FieldVisitor& f);
};

struct RewardItemForm {
  RewardCraftForm craft;  // kind "" for none (a single-player car only)
  int num = 0;
  int num_min = 0;
  int num_max = 0;
  std::vector<std::string> cars;
  std::string carOffline;
  void Describe(FieldVisitor& f);

  // The item, or null (logged with `where`) when it names nothing usable or there is no registry.
  std::shared_ptr<CrateData_Item> Resolve(const std::string& where) const;
  // Every usable item of a list, in order.
  static std::vector<std::shared_ptr<CrateData_Item>> ResolveList(const std::vector<RewardItemForm>& forms,
                                                                   const std::string& where);
};
