// PlayerInfo: the record itself, its reset, names and the small reads.

#include "core/PlayerInfo.h"

#include "core/AllData.h"
#include "core/CatalogueReader.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/log.h"

#include <fmt/format.h>

// Holds the storage for the process-wide profile, returns it to its starting values, and supplies
// opponent nicknames and a few small reads. The currency, car and collectible methods work on
// these same statics, so a change made by one is seen at once by the others. The pays and exp
// reads bypass them and ask ProgressStore on each call.
std::string PlayerInfo::username;
int PlayerInfo::gold = 0;
int PlayerInfo::money = 0;
int PlayerInfo::currentCar_MP = 0;
std::shared_ptr<CarData> PlayerInfo::newCar;
std::vector<std::shared_ptr<CrateInfo>> PlayerInfo::crates;
std::vector<std::shared_ptr<DriverInfo>> PlayerInfo::drivers;
std::vector<std::shared_ptr<AnimationInfo>> PlayerInfo::animations;
std::vector<std::shared_ptr<AvatarInfo>> PlayerInfo::avatars;
std::vector<std::shared_ptr<EmojiInfo>> PlayerInfo::emojis;
bool PlayerInfo::isCanChangeUsernameFree = true;
bool PlayerInfo::isAvailableMP = false;
bool PlayerInfo::isNeedOpenMPInGarage = false;
bool PlayerInfo::isCloudLoaded = false;
bool PlayerInfo::isLoaded = false;

// Clears memory only: the stored keys stay, so a later load can rebuild the profile from them. A
// field added above needs a line here with the same value as its initialiser, or it carries over
// into the next world.
void PlayerInfo::Reset() {
  username.clear();
  gold = 0;
  money = 0;
  currentCar_MP = 0;
  newCar.reset();
  crates.clear();
  drivers.clear();
  animations.clear();
  avatars.clear();
  emojis.clear();
  isCanChangeUsernameFree = true;
  isAvailableMP = false;
  isNeedOpenMPInGarage = false;
  isCloudLoaded = false;
  isLoaded = false;
}

// Every world starts with a fresh profile.
DUSTLINE_ON_ENGINE_RESET([] { PlayerInfo::Reset(); });

// --- names ---

const std::vector<std::string>& PlayerInfo::namePlayers() {
  // The lambda runs once, at the first call; a catalogue changed afterwards is not read again.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    CatalogueReader reader;
    if (reader.Open(AllData::DefaultCatalogueDirectory(), "nicknames.json")) {
      for (const auto& r : reader.Records()) {
        if (r.is_string() && !r.get<std::string>().empty()) list.push_back(r.get<std::string>());
      }
    }
    // Guarantees at least one name, which GetRandomUsername needs before it draws an index from
    // the size.
    if (list.empty()) {
      Log::Error("PlayerInfo: no opponent nicknames in the catalogue; bots are called \"{}\"", fallbackUsername);
      list.emplace_back(fallbackUsername);
    }
    return list;
  }();
  return names;
}

std::string PlayerInfo::GetRandomUsername() {
  const auto& names = namePlayers();
  return names[static_cast<size_t>(AllData::RandomIndex(static_cast<int>(names.size())))];
}

// --- small reads ---

int PlayerInfo::pays() { return ProgressStore::GetInt("pays", 0); }

int PlayerInfo::expSingle() { return ProgressStore::GetInt("exp", 0); }

namespace {
std::string TimerField(int v) {
  if (v <= 0) return "00";
  if (v <= 9) return fmt::format("0{}", v);
  return fmt::format("{}", v);
}
}  // namespace

std::string PlayerInfo::GetTimerAsString(int sec) {
  // Minutes and seconds of the span; whole hours are dropped.
  const int s = sec > 0 ? sec : 0;
  // 3725 seconds give 125 / 60 = 2 and 3725 % 60 = 5, so "02:05".
  return TimerField(s % 3600 / 60) + ":" + TimerField(s % 60);
}
