// PlayerInfo: the multiplayer car records, stored one per car under the car's
// display name, and their merge with the backend's car list.

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

#include <algorithm>

namespace {

// Car records live under keys named by the car, so only the registry's own car
// names may become keys: anything else could overwrite another store key.
bool IsRegistryCar(const std::string& carName) {
  if (AllData::Instance == nullptr) return false;
  for (const auto& c : AllData::Instance->Cars) {
    if (c->displayName == carName) return true;
  }
  return false;
}

std::string ZeroRecord(const std::string& carName) { return carName + " 0 0 0 0 0 0 0 0"; }

int ClampLevel(int level, const std::shared_ptr<UpgradeData>& upgrade) {
  if (level < 0) return 0;
  if (upgrade && upgrade->maxLevel >= 0 && level > upgrade->maxLevel) return upgrade->maxLevel;
  return level;
}

}  // namespace

std::shared_ptr<CarInfo> PlayerInfo::GetCarProgress(const std::string& carName, bool isNeedAddIfNot) {
  if (!IsRegistryCar(carName)) {
    Log::Error("GetCarProgress: \"{}\" is not a multiplayer car of the catalogue", carName);
    return nullptr;
  }
  if (!ProgressStore::HasKey(carName)) {
    if (!isNeedAddIfNot) return nullptr;
    Log::Debug("GetCarProgress: adding the record of {}", carName);
  }
  std::string text = ProgressStore::GetString(carName, ZeroRecord(carName));
  std::vector<std::string> tokens = TextTokens::Split(text, ' ');
  if (tokens.size() == 7) text += " 0 0";  // the older form had no inventories
  if (tokens.size() > 9) {
    // Nothing this game writes has more; the first nine are the record.
    Log::Warning("GetCarProgress: record of {} has {} tokens; the first nine are kept", carName, tokens.size());
    tokens.resize(9);
    text = TextTokens::Join(tokens, " ");
  }
  std::optional<CarInfo> info = CarInfo::FromString(text);
  if (!info || info->carName != carName) {
    Log::Error("GetCarProgress: unreadable record of {}: \"{}\"; starting it anew", carName, text);
    text = ZeroRecord(carName);
    info = CarInfo::FromString(text);
  }
  ProgressStore::SetString(carName, text);
  ProgressStore::Save();
  return std::make_shared<CarInfo>(std::move(*info));
}

void PlayerInfo::SetCarProgress(const CarInfo& carInfo) {
  if (!IsRegistryCar(carInfo.carName)) {
    Log::Error("SetCarProgress: \"{}\" is not a multiplayer car of the catalogue; not stored", carInfo.carName);
    return;
  }
  std::string text = carInfo.GetInfoAsString();
  ProgressStore::SetString(carInfo.carName, text);
  ProgressStore::Save();
  Log::Debug("SetCarProgress: {}", text);
}

std::string PlayerInfo::GetCarsAsString() {
  if (AllData::Instance == nullptr) return "";
  std::vector<std::string> records;
  for (const auto& car : AllData::Instance->Cars) {
    if (!ProgressStore::HasKey(car->displayName)) continue;
    auto info = GetCarProgress(car->displayName, true);
    if (info) records.push_back(info->GetInfoAsString());
  }
  return TextTokens::Join(records, "&");
}

void PlayerInfo::LoadAndSaveCars(const std::string& text) {
  AllData* all = AllData::Instance;
  if (all == nullptr) {
    Log::Error("LoadAndSaveCars: no content registry");
    return;
  }
  if (text.empty()) {
    if (!all->Cars.empty() && !ProgressStore::HasKey(all->Cars.front()->displayName)) {
      GetCarProgress(all->Cars.front()->displayName, true);
    }
    return;
  }

  // The local records, in registry order.
  std::vector<CarInfo> local;
  for (const auto& car : all->Cars) {
    if (!ProgressStore::HasKey(car->displayName)) continue;
    auto info = GetCarProgress(car->displayName, true);
    if (info) local.push_back(*info);
  }
  auto findLocal = [&](const std::string& name) -> CarInfo* {
    for (auto& l : local) {
      if (l.carName == name) return &l;
    }
    return nullptr;
  };

  // The text's records: at least nine tokens (the first nine count), a car of the
  // registry, numbers that read. Anything else is logged and left out.
  std::vector<CarInfo> incoming;
  for (const std::string& part : TextTokens::Split(text, '&')) {
    std::vector<std::string> t = TextTokens::Split(part, ' ');
    if (t.size() < 9) {
      Log::Warning("LoadAndSaveCars: record \"{}\" has {} tokens, 9 needed; skipped", part, t.size());
      continue;
    }
    t.resize(9);
    if (!IsRegistryCar(t[0])) {
      Log::Error("LoadAndSaveCars: \"{}\" is not a multiplayer car of the catalogue; skipped", t[0]);
      continue;
    }
    std::optional<CarInfo> info = CarInfo::FromString(TextTokens::Join(t, " "));
    if (!info) {
      Log::Warning("LoadAndSaveCars: record \"{}\" has a bad number; skipped", part);
      continue;
    }
    bool repeated = false;
    for (const auto& r : incoming) repeated = repeated || r.carName == info->carName;
    if (repeated) {
      Log::Warning("LoadAndSaveCars: {} listed twice; the repeat skipped", info->carName);
      continue;
    }
    incoming.push_back(std::move(*info));
  }

  // Fewer records than the store: the store is ahead.
  if (incoming.size() < local.size()) return;
  // As many: the store is kept when any of its cars is ahead in blueprints,
  // engine or speed (matched by car, not by position).
  if (incoming.size() == local.size()) {
    for (const auto& in : incoming) {
      const CarInfo* mine = findLocal(in.carName);
      if (mine && (mine->crafts > in.crafts || mine->engine > in.engine || mine->speed > in.speed)) return;
    }
  }

  // The text is ahead: its records are taken, but what the store owns is never
  // lowered or lost (blueprints and levels keep the larger value, owned flags
  // and colours are kept); what the car wears follows the text.
  for (CarInfo& in : incoming) {
    in.crafts = std::max(in.crafts, 0);
    in.engine = ClampLevel(in.engine, all->upgradeEngine);
    in.speed = ClampLevel(in.speed, all->upgradeSpeed);
    in.nitro = ClampLevel(in.nitro, all->upgradeNitro);
    if (const CarInfo* mine = findLocal(in.carName)) {
      in.crafts = std::max(in.crafts, mine->crafts);
      in.engine = std::max(in.engine, mine->engine);
      in.speed = std::max(in.speed, mine->speed);
      in.nitro = std::max(in.nitro, mine->nitro);
      std::vector<std::shared_ptr<FlagData>> flags = mine->flags_inventory;
      for (const auto& f : in.flags_inventory) {
        if (!mine->HasFlag(f->displayName)) flags.push_back(f);
      }
      in.flags_inventory = std::move(flags);
      std::vector<std::shared_ptr<ColorData>> colors = mine->colors_inventory;
      for (const auto& c : in.colors_inventory) {
        if (!mine->HasColor(c->displayName)) colors.push_back(c);
      }
      in.colors_inventory = std::move(colors);
    }
    ProgressStore::SetString(in.carName, in.GetInfoAsString());
  }
  ProgressStore::Save();
}

std::vector<std::shared_ptr<CarData>> PlayerInfo::GetAllAvailableCarData() {
  std::vector<std::shared_ptr<CarData>> owned;
  if (AllData::Instance == nullptr) return owned;
  for (const auto& car : AllData::Instance->Cars) {
    if (!ProgressStore::HasKey(car->displayName)) {
      Log::Debug("GetAllAvailableCarData: no record of {}", car->displayName);
      continue;
    }
    std::vector<std::string> t = TextTokens::Split(ProgressStore::GetString(car->displayName), ' ');
    int count = t.size() > 1 ? TextTokens::IntOr(t[1], 0) : 0;
    Log::Debug("GetAllAvailableCarData: {} has {} of {} blueprints", car->displayName, count, car->reqCraft);
    if (count >= car->reqCraft) {
      owned.push_back(car);
      Log::Debug("GetAllAvailableCarData: {} is accessible", car->displayName);
    }
  }
  return owned;
}

std::shared_ptr<CarInfo> PlayerInfo::GetRandomAvailableCarInfo() {
  auto owned = GetAllAvailableCarData();
  if (owned.empty()) {
    Log::Warning("GetRandomAvailableCarInfo: the player owns no multiplayer car");
    return nullptr;
  }
  return GetCarProgress(owned[AllData::RandomIndex(static_cast<int>(owned.size()))]->displayName, true);
}
