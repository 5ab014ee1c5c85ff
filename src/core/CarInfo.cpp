/*
 * Turns a car's progress record into text and back, and changes it. FromString checks the tokens
 * and passes them to the constructor, which swaps flag and colour names for registry objects.
 * GetInfoAsString writes the same nine tokens again. The methods that change the record finish by
 * handing it to PlayerInfo, so the registry should be up before records are read.
 */
#include "core/CarInfo.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "platform/log.h"

#include <fmt/format.h>

CarInfo::CarInfo(std::string carName_, int crafts_, int engine_, int speed_, int nitro_, const std::string& flagName,
                 const std::string& colorName, const std::string& flagsText, const std::string& colorsText)
    : carName(std::move(carName_)), crafts(crafts_), engine(engine_), speed(speed_), nitro(nitro_) {
  AllData* all = AllData::Instance;
  // Without a registry the numbers are still kept, but no name can be resolved. The warning is
  // limited to records that had a flag or colour to lose.
  if (all == nullptr) {
    if (flagName != "0" || colorName != "0" || flagsText != "0" || colorsText != "0") {
      Log::Warning("CarInfo {}: no content registry, flags and colours left out", carName);
    }
    return;
  }
  if (flagName != "0") {
    flag_curr = all->GetFlag(flagName);
    if (!flag_curr) Log::Warning("CarInfo {}: unknown flag \"{}\" dropped", carName, flagName);
  }
  if (colorName != "0") {
    color_curr = all->GetColor(colorName);
    if (!color_curr) Log::Warning("CarInfo {}: unknown colour \"{}\" dropped", carName, colorName);
  }
  // Unknown names are left out one by one, so the rest of the list survives. GetInfoAsString
  // writes just what was kept, so a dropped name is missing from the next stored text.
  if (flagsText != "0") {
    for (const std::string& name : TextTokens::Split(flagsText, ',')) {
      auto flag = all->GetFlag(name);
      if (!flag) {
        Log::Warning("CarInfo {}: unknown owned flag \"{}\" dropped", carName, name);
      } else if (!HasFlag(name)) {
        flags_inventory.push_back(flag);
      }
    }
  }
  if (colorsText != "0") {
    for (const std::string& name : TextTokens::Split(colorsText, ',')) {
      auto color = all->GetColor(name);
      if (!color) {
        Log::Warning("CarInfo {}: unknown owned colour \"{}\" dropped", carName, name);
      } else if (!HasColor(name)) {
        colors_inventory.push_back(color);
      }
    }
  }
}

std::optional<CarInfo> CarInfo::FromString(const std::string& text) {
  std::vector<std::string> t = TextTokens::Split(text, ' ');
  // The older form ends after the worn colour. Two "0" tokens stand for empty inventories, so both
  // forms share the checks below.
  if (t.size() == 7) {
    t.push_back("0");
    t.push_back("0");
  }
  // Display names are written unescaped, so a blank inside one would raise the token count to 10
  // and the record would be refused here.
  if (t.size() != 9 || t[0].empty()) return std::nullopt;
  auto c = TextTokens::ParseInt(t[1]);
  auto e = TextTokens::ParseInt(t[2]);
  auto s = TextTokens::ParseInt(t[3]);
  auto n = TextTokens::ParseInt(t[4]);
  if (!c || !e || !s || !n) return std::nullopt;
  return CarInfo(t[0], *c, *e, *s, *n, t[5], t[6], t[7], t[8]);
}

namespace {
template <typename T>
std::string NamesOrZero(const std::vector<std::shared_ptr<T>>& items) {
  // An empty list still needs a token, or the count would no longer be nine.
  if (items.empty()) return "0";
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i]->displayName;
  }
  return out;
}
}  // namespace

std::string CarInfo::GetInfoAsString() const {
  return fmt::format("{} {} {} {} {} {} {} {} {}", carName, crafts, engine, speed, nitro,
                     flag_curr ? flag_curr->displayName : "0", color_curr ? color_curr->displayName : "0",
                     NamesOrZero(flags_inventory), NamesOrZero(colors_inventory));
}

std::string CarInfo::GetRandomInfoAsString() const {
  AllData* all = AllData::Instance;
  auto levelBelow = [](const std::shared_ptr<UpgradeData>& up) {
    // A maxLevel of 5 draws a level from 0 to 4; a missing upgrade or a maxLevel of 0 gives level
    // 0.
    return up && up->maxLevel > 0 ? AllData::RandomIndex(up->maxLevel) : 0;
  };
  int engineLevel = all ? levelBelow(all->upgradeEngine) : 0;
  int speedLevel = all ? levelBelow(all->upgradeSpeed) : 0;
  auto flag = all ? all->GetFlagRandom() : nullptr;
  auto color = all ? all->GetColorRandom() : nullptr;
  // Blueprints and nitro are copied from this record; only engine, speed, flag and colour are
  // drawn.
  return fmt::format("{} {} {} {} {} {} {} 0 0", carName, crafts, engineLevel, speedLevel, nitro,
                     flag ? flag->displayName : "0", color ? color->displayName : "0");
}

int CarInfo::GetUpgrade(const std::string& upgradeName) const {
  if (upgradeName == "Engine") return engine;
  if (upgradeName == "Speed") return speed;
  if (upgradeName == "Nitro") return nitro;
  return 0;
}

// There is no upper limit here, so the caller has to compare with the upgrade's maxLevel first. An
// unknown name raises nothing, yet the record is still stored.
void CarInfo::SetUpgrade(const std::string& upgradeName) {
  if (upgradeName == "Engine") {
    engine += 1;
  } else if (upgradeName == "Speed") {
    speed += 1;
  } else if (upgradeName == "Nitro") {
    nitro += 1;
  }
  PlayerInfo::SetCarProgress(*this);
}

bool CarInfo::HasFlag(const std::string& displayName) const {
  for (const auto& f : flags_inventory) {
    if (f->displayName == displayName) return true;
  }
  return false;
}

bool CarInfo::HasColor(const std::string& displayName) const {
  for (const auto& c : colors_inventory) {
    if (c->displayName == displayName) return true;
  }
  return false;
}

void CarInfo::AddFlag(const std::shared_ptr<FlagData>& flag, bool isApplyToCurrCar) {
  if (flag) {
    if (isApplyToCurrCar) flag_curr = flag;
    // Ownership goes by display name, not by pointer, so a flag already owned can be put on again
    // without a second entry.
    if (!HasFlag(flag->displayName)) flags_inventory.push_back(flag);
  }
  PlayerInfo::SetCarProgress(*this);
}

void CarInfo::AddColor(const std::shared_ptr<ColorData>& color, bool isApplyToCurrCar) {
  if (color) {
    if (isApplyToCurrCar) color_curr = color;
    if (!HasColor(color->displayName)) colors_inventory.push_back(color);
  }
  PlayerInfo::SetCarProgress(*this);
}

// Takes off the worn flag only; it stays in the inventory and can be worn again.
void CarInfo::DelFlag() {
  flag_curr.reset();
  PlayerInfo::SetCarProgress(*this);
}

void CarInfo::DelColor() {
  color_curr.reset();
  PlayerInfo::SetCarProgress(*this);
}
