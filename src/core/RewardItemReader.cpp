/*
 * Turns catalogue JSON into reward items, with the cars, flags, drivers and other things they name
 * looked up in the registry. ReadList hands each array element to Read, which notes a problem and
 * keeps checking, so one pass can report several. An item found unusable comes back null and is
 * left out of the list. The registry must already hold the records that the items name.
 */
#include "core/RewardItemReader.h"

#include "core/AllData.h"
#include "core/CatalogueReader.h"
#include "platform/log.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"

#include <fmt/format.h>

namespace {

// The match is exact, including case. When nothing matches, out is left untouched.
bool CurrencyByName(const std::string& name, Currency& out) {
  static const std::pair<const char*, Currency> names[] = {
      {"Money", Currency::Money},         {"Gold", Currency::Gold},
      {"Fuel", Currency::Fuel},           {"ExpSingle", Currency::ExpSingle},
      {"MoneySingle", Currency::MoneySingle}, {"FuelSingle", Currency::FuelSingle},
  };
  for (const auto& [n, c] : names) {
    if (name == n) {
      out = c;
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<CrateData_Item> RewardItemReader::Read(const nlohmann::json& json, const std::string& where) const {
  RecordFields f(json, where);
  auto item = std::make_shared<CrateData_Item>();
  f.Text("carOffline", item->carOffline);
  f.Int("num", item->num);
  f.Int("num_min", item->num_min);
  f.Int("num_max", item->num_max);
  std::vector<std::string> cars;
  f.TextList("cars", cars);
  bool usable = true;
  for (const std::string& name : cars) {
    auto car = registry.GetCar(name);
    if (!car) {
      f.MarkBad(fmt::format("target car \"{}\" is not a multiplayer car", name));
      usable = false;
    }
    // A failed lookup is pushed as null, but usable is already false by then, so such an item
    // never leaves this method.
    item->cars.push_back(car);
  }
  if (const nlohmann::json* craft = f.Raw("craft")) {
    RecordFields c(*craft, where + " craft");
    std::string kind, name, currency, icon;
    c.Text("kind", kind, true);
    c.Text("name", name);
    c.Text("currency", currency);
    c.Text("icon", icon);
    // Finish() stands first so that && cannot skip it when a car has already made the item
    // unusable. The call at the end of this method is ordered the same way.
    usable = c.Finish() && usable;
    if (kind == "Currency") {
      auto data = std::make_shared<CurrencyData>();
      // The name is optional for a currency: "Gold" without a name is displayed as "Gold". The
      // lookup below goes by the currency text, never by the name.
      data->displayName_ = name.empty() ? currency : name;
      data->icon_ = icon;
      if (!CurrencyByName(currency, data->currency)) {
        f.MarkBad(fmt::format("\"{}\" is not a currency", currency));
        usable = false;
      }
      item->craft = data;
    } else {
      if (kind == "Car") {
        item->craft = registry.GetCar(name);
      } else if (kind == "Flag") {
        item->craft = registry.GetFlag(name);
      } else if (kind == "Color") {
        item->craft = registry.GetColor(name);
      } else if (kind == "Driver") {
        item->craft = registry.GetDriver(name);
      } else if (kind == "Animation") {
        item->craft = registry.GetAnimation(name);
      } else if (kind == "Avatar") {
        item->craft = registry.GetAvatar(name);
      } else if (kind == "Emoji") {
        item->craft = registry.GetEmoji(name);
      } else {
        f.MarkBad(fmt::format("unknown reward kind \"{}\"", kind));
        usable = false;
      }
      // An unknown kind also leaves craft null; testing usable first keeps it from being reported
      // a second time as missing from the catalogue.
      if (usable && !item->craft) {
        f.MarkBad(fmt::format("the catalogue has no {} \"{}\"", kind, name));
        usable = false;
      }
    }
  } else if (item->carOffline.empty()) {
    // A carOffline on its own is enough of a reward; such an item is returned with no craft.
    f.MarkBad("the item rewards nothing (no \"craft\" and no \"carOffline\")");
    usable = false;
  }
  // Equal bounds pass: 5 and 5 is accepted, a minimum of 5 with a maximum of 3 is not.
  if (item->num_max < item->num_min) {
    f.MarkBad("num_max is below num_min");
    usable = false;
  }
  usable = f.Finish() && usable;
  return usable ? item : nullptr;
}

std::vector<std::shared_ptr<CrateData_Item>> RewardItemReader::ReadList(const nlohmann::json& list,
                                                                       const std::string& where) const {
  std::vector<std::shared_ptr<CrateData_Item>> items;
  if (!list.is_array()) {
    Log::Error("AllData: {}: the reward list is not a list", where);
    return items;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // The number in the message is the position in the JSON list, counted from 0, so it stays
    // right after earlier items were dropped and the result has become shorter.
    if (auto item = Read(list[i], fmt::format("{} reward {}", where, i))) items.push_back(item);
  }
  return items;
}
