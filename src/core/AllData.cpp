/*
 * Fills the definition lists from the catalogue's JSON files and answers lookups on them. Awake
 * lets only the first registry load; LoadCatalogue then runs LoadKind once per file, which turns
 * usable records into shared objects in file order. Order matters twice: cars are read before the
 * blueprints that name them, and crate contents wait until every kind is in. Lookups hand out the
 * lists' own records by name, position or chance. The medal questions combine the Medals list with
 * trick totals from one callback shared by the whole file.
 */
#include "core/AllData.h"

#include "core/CatalogueReader.h"
#include "core/PlayerInfo.h"
#include "core/RewardItemReader.h"
#include "platform/log.h"

#include <algorithm>
#include <type_traits>

DUSTLINE_COMPONENT(AllData)

namespace {

// Shared by all registries because the setter is static. While it is empty, every medal question
// answers as if no progress had been made.
AllData::TrickProgressSource trickProgress;

// Reads every record of one kind; `read` describes the kind's fields once and
// returns false when the record cannot be used, `name` gives its identity.
// `accepted` sees each record that made it into the list, with its JSON.
template <typename T, typename Read, typename Name>
bool LoadKind(const std::string& directory, const char* fileName, std::vector<std::shared_ptr<T>>& out, Read read,
              Name name, bool storableName = true,
              const std::function<void(const std::shared_ptr<std::type_identity_t<T>>&, const nlohmann::json&)>& accepted = {}) {
  // The list is emptied before the file is opened, so a reload never mixes old and new records,
  // and a file that fails to open leaves its kind empty.
  out.clear();
  CatalogueReader reader;
  if (!reader.Open(directory, fileName)) return false;
  for (size_t i = 0; i < reader.Records().size(); ++i) {
    RecordFields f(reader.Records()[i], reader.Where(i));
    auto record = std::make_shared<T>();
    bool usable = read(f, *record);
    // Finish stands on the left so that it runs even when read has already refused the record; the
    // other way round, && would skip it.
    usable = f.Finish() && usable;
    const std::string id = name(*record);
    if (usable && storableName && !CatalogueReader::IsStorableName(id)) {
      f.MarkBad("its name \"" + id + "\" is empty or holds a blank, \",\", \"&\", \"/\" or \"*\"");
      usable = false;
    }
    // The first record with a name wins and later ones are dropped. Only accepted records are
    // compared, so a name used by a refused record is still free.
    if (usable && std::any_of(out.begin(), out.end(), [&](const auto& r) { return name(*r) == id; })) {
      f.MarkBad("its name \"" + id + "\" is used twice");
      usable = false;
    }
    if (usable) {
      out.push_back(record);
      if (accepted) accepted(record, reader.Records()[i]);
    }
  }
  // True means the file could be opened; refused records do not change the result.
  return true;
}

// Returns the list's own shared record, not a copy, so a change made through the result is seen by
// everyone else who looks it up. Entries are dereferenced unchecked, which holds because LoadKind
// stores only records it has just made.
template <typename T, typename Pred>
std::shared_ptr<T> FindFirst(const std::vector<std::shared_ptr<T>>& list, Pred pred) {
  for (const auto& r : list) {
    if (pred(*r)) return r;
  }
  return nullptr;
}

// The match is exact, including case. LoadKind refuses duplicates, so for kinds identified by
// displayName there is at most one hit.
template <typename T>
std::shared_ptr<T> ByDisplayName(const std::vector<std::shared_ptr<T>>& list, const std::string& name) {
  return FindFirst(list, [&](const T& r) { return r.displayName == name; });
}

template <typename T>
std::shared_ptr<T> RandomOf(const std::vector<std::shared_ptr<T>>& list) {
  // Needed because RandomIndex gives 0 for an empty list, and there is no element 0 to return.
  if (list.empty()) return nullptr;
  return list[AllData::RandomIndex(static_cast<int>(list.size()))];
}

template <typename T>
std::shared_ptr<T> AtIndex(const std::vector<std::shared_ptr<T>>& list, int index, const char* what) {
  // The sign is tested before the cast, as -1 would turn into a huge size_t. With 4 records, 0 to
  // 3 are valid and 4 is logged and gives null.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Error("AllData: no {} at index {} (of {})", what, index, list.size());
    return nullptr;
  }
  return list[static_cast<size_t>(index)];
}

}  // namespace

// --- loading ---

std::string AllData::DefaultCatalogueDirectory() { return ContentLoader::DataDirectory() + "/catalogue"; }

void AllData::Describe(FieldVisitor& f) { f("catalogueDirectory", catalogueDirectory); }

void AllData::Awake() {
  // A later copy stops here, before any file is read.
  if (!Singleton::KeepFirst(Instance, this)) return;
  LoadCatalogue(catalogueDirectory.empty() ? DefaultCatalogueDirectory() : catalogueDirectory);
}

bool AllData::LoadCatalogue(const std::string& dir) {
  bool ok = true;
  // &= does not short-circuit, so each later kind is still loaded after one has failed, and ok
  // ends up false if a single file could not be opened.
  ok &= LoadKind(dir, "cars_mp.json", Cars, [](RecordFields& f, CarData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Int("reqCraft", r.reqCraft);
    f.Text("templateOffline", r.templateOffline);
    f.Int("engineBase", r.engineBase);
    f.Int("speedBase", r.speedBase);
    f.Int("nitroBase", r.nitroBase);
    if (r.reqCraft < 0) f.MarkBad("reqCraft is negative");
    return r.reqCraft >= 0;
  }, [](const CarData& r) { return r.displayName; });

  // Cars must already be filled, because each blueprint is checked against it. If the car file
  // fails to open, every blueprint is refused too.
  ok &= LoadKind(dir, "crafts_mp.json", Crafts, [this](RecordFields& f, CraftData& r) {
    f.Text("craftName", r.craftName, true);
    f.Text("Icon", r.Icon);
    // A blueprint that builds no car would make a random blueprint grant nothing.
    if (!ByDisplayName(Cars, r.craftName)) {
      f.MarkBad("craftName \"" + r.craftName + "\" names no multiplayer car");
      return false;
    }
    return true;
  }, [](const CraftData& r) { return r.craftName; });

  ok &= LoadKind(dir, "upgrades_mp.json", Upgrades, [](RecordFields& f, UpgradeData& r) {
    f.Text("upgradeName", r.upgradeName, true);
    f.Text("upgradeDesc", r.upgradeDesc);
    f.Text("upgradeIcon", r.upgradeIcon);
    f.Text("upgradeValName", r.upgradeValName);
    f.Int("priceBase", r.priceBase);
    f.Float("priceKoef", r.priceKoef);
    f.Float("valKoef", r.valKoef);
    f.Int("maxLevel", r.maxLevel);
    if (r.maxLevel < 0) f.MarkBad("maxLevel is negative");
    return r.maxLevel >= 0;
  }, [](const UpgradeData& r) { return r.upgradeName; });

  // Flags have no check of their own here: a record is judged by Finish and by LoadKind's name and
  // duplicate tests. Colours, drivers, animations, avatars and emojis work the same way.
  ok &= LoadKind(dir, "flags.json", Flags, [](RecordFields& f, FlagData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Text("texture", r.texture);
    f.Int("price_Gold", r.price_Gold);
    f.Int("price_Money", r.price_Money);
    return true;
  }, [](const FlagData& r) { return r.displayName; });

  ok &= LoadKind(dir, "colors.json", Colors, [](RecordFields& f, ColorData& r) {
    f.Colour("color", r.color);
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Int("price_Gold", r.price_Gold);
    f.Int("price_Money", r.price_Money);
    return true;
  }, [](const ColorData& r) { return r.displayName; });

  // Crate contents name drivers, avatars and the rest, so they are read once every kind is in.
  std::vector<std::pair<std::shared_ptr<CrateData>, nlohmann::json>> crateContents;
  // Crates are identified by crateName, so two crates may share a displayName.
  ok &= LoadKind(dir, "crates.json", Crates, [](RecordFields& f, CrateData& r) {
    f.Text("crateName", r.crateName, true);
    f.Text("displayName", r.displayName);
    // Read into a plain int and range-checked before the cast, so r.size never holds a value
    // outside the enum's three sizes.
    int size = 0;
    f.Int("size", size);
    f.Text("icon", r.icon);
    f.Text("skin", r.skin);
    f.Int("numFree_Max", r.numFree_Max);
    f.Int("ID_Notification", r.ID_Notification);
    f.Int("timeRecovery_day", r.timeRecovery_day);
    f.Int("timeRecovery_hour", r.timeRecovery_hour);
    f.Int("timeRecovery_min", r.timeRecovery_min);
    f.Int("price_Gold_x1", r.price_Gold_x1);
    f.Int("price_Money_x1", r.price_Money_x1);
    f.Int("price_Gold_x5", r.price_Gold_x5);
    f.Int("price_Money_x5", r.price_Money_x5);
    f.Int("rewardNum", r.rewardNum);
    f.Raw("rewardList");  // read below, once every kind it names is loaded
    if (size < 0 || size > 2) {
      f.MarkBad("size must be 0 (Small), 1 (Medium) or 2 (Big)");
      return false;
    }
    r.size = static_cast<CrateData::Size>(size);
    return true;
  }, [](const CrateData& r) { return r.crateName; }, true,
     [&crateContents](const std::shared_ptr<CrateData>& crate, const nlohmann::json& json) {
       // Runs only for crates that were kept. The JSON is copied because the reader that owns it
       // ends with LoadKind, while the contents are read after that.
       if (json.contains("rewardList")) crateContents.emplace_back(crate, json["rewardList"]);
     });

  ok &= LoadKind(dir, "drivers.json", Drivers, [](RecordFields& f, DriverData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Int("price_Gold", r.price_Gold);
    f.Int("price_Money", r.price_Money);
    f.Float("change_Speed", r.change_Speed);
    f.Float("change_Engine", r.change_Engine);
    f.Float("change_Nitro", r.change_Nitro);
    f.Float("change_Reward", r.change_Reward);
    // template is a C++ keyword, hence the underscore in the field; the JSON key has none.
    f.Text("template", r.template_);
    return true;
  }, [](const DriverData& r) { return r.displayName; });

  ok &= LoadKind(dir, "animations.json", Animations, [](RecordFields& f, AnimationData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Int("price_Gold", r.price_Gold);
    f.Int("price_Money", r.price_Money);
    f.Int("AnimationID", r.AnimationID);
    return true;
  }, [](const AnimationData& r) { return r.displayName; });

  ok &= LoadKind(dir, "avatars.json", Avatars, [](RecordFields& f, AvatarData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    return true;
  }, [](const AvatarData& r) { return r.displayName; });

  ok &= LoadKind(dir, "emojis.json", Emojis, [](RecordFields& f, EmojiData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Int("price_Gold", r.price_Gold);
    f.Int("price_Money", r.price_Money);
    f.TextList("emojis", r.emojis);
    return true;
  }, [](const EmojiData& r) { return r.displayName; });

  // Medal names skip the storable-name test, so they may hold blanks, but they must still be
  // unique. Two medals may share a trick, since only the name is compared.
  ok &= LoadKind(dir, "medals.json", Medals, [](RecordFields& f, MedalData& r) {
    f.Text("icon", r.icon);
    f.Text("displayName", r.displayName, true);
    f.Text("displayDesc", r.displayDesc);
    f.Int("reward_Exp", r.reward_Exp);
    f.Int("reward_Money", r.reward_Money);
    f.Int("valMax", r.valMax, true);
    int trick = 0;
    f.Int("trick", trick, true);
    // Progress is total / valMax: a target of 0 or less would make every run reach it.
    if (r.valMax <= 0) {
      f.MarkBad("valMax must be above 0");
      return false;
    }
    if (trick < 0 || trick > static_cast<int>(TrickType::Flips)) {
      f.MarkBad("trick must be a trick kind (0 to 6)");
      return false;
    }
    r.trick = static_cast<TrickType>(trick);
    return true;
  }, [](const MedalData& r) { return r.displayName; }, /*storableName=*/false);

  // Takes the registry itself, so it has to stay below the last LoadKind call.
  const RewardItemReader items(*this);
  // A crate without a rewardList key is not in this list and keeps the contents it was constructed
  // with.
  for (auto& [crate, list] : crateContents) {
    crate->rewardList = items.ReadList(list, "crates.json " + crate->crateName);
  }

  // Repeated on each load: the cached pointers would otherwise keep the records of an earlier load
  // alive and in use.
  CacheUpgrades();
  Log::Info("AllData: {} cars, {} blueprints, {} upgrades, {} flags, {} colours, {} crates, {} drivers, "
            "{} animations, {} avatars, {} emojis, {} medals",
            Cars.size(), Crafts.size(), Upgrades.size(), Flags.size(), Colors.size(), Crates.size(),
            Drivers.size(), Animations.size(), Avatars.size(), Emojis.size(), Medals.size());
  return ok;
}

void AllData::CacheUpgrades() {
  // GetUpgrade does not log, so a catalogue without this name silently leaves the field null.
  upgradeEngine = GetUpgrade("Engine");
  upgradeSpeed = GetUpgrade("Speed");
  upgradeNitro = GetUpgrade("Nitro");
}

// --- cars and blueprints ---

std::shared_ptr<CarData> AllData::GetCar(const std::string& displayName) const {
  auto car = ByDisplayName(Cars, displayName);
  if (!car) Log::Error("Нет такой машины: {}", displayName);
  return car;
}

std::shared_ptr<CarData> AllData::GetCar(int index) const { return AtIndex(Cars, index, "multiplayer car"); }

std::shared_ptr<CarData> AllData::GetCarRandom() const { return RandomOf(Cars); }

// The first car also has index 0, so the result alone does not tell whether the name was found.
int AllData::GetCarID(const std::string& displayName) const {
  for (size_t i = 0; i < Cars.size(); ++i) {
    if (Cars[i]->displayName == displayName) return static_cast<int>(i);
  }
  return 0;
}

std::shared_ptr<CraftData> AllData::GetCraft(const std::string& craftName) const {
  return FindFirst(Crafts, [&](const CraftData& r) { return r.craftName == craftName; });
}

std::shared_ptr<CraftData> AllData::GetCraft(int index) const { return AtIndex(Crafts, index, "blueprint"); }

std::shared_ptr<CraftData> AllData::GetCraftRandom() const { return RandomOf(Crafts); }

// Picks a blueprint, finds the car it builds and raises that car's blueprint count by one. The
// blueprint is returned even when the car or its progress record is not found, so a non-null
// result alone does not prove that a count was raised.
std::shared_ptr<CraftData> AllData::AddCraftRandom() {
  auto craft = GetCraftRandom();
  if (!craft) {
    Log::Error("AddCraftRandom: the catalogue has no blueprints");
    return nullptr;
  }
  auto car = GetCar(craft->craftName);
  if (!car) return craft;
  auto info = PlayerInfo::GetCarProgress(car->displayName, true);
  if (!info) return craft;
  info->crafts += 1;
  // Equality marks the car just once: with reqCraft 10, going from 9 to 10 sets newCar, while
  // going from 10 to 11 resets it to null. Each grant overwrites the mark of the one before.
  PlayerInfo::newCar = info->crafts == car->reqCraft ? car : nullptr;
  // Comes after the count is raised, so the new number is what gets passed on.
  PlayerInfo::SetCarProgress(*info);
  return craft;
}

// --- lookups by name ---

std::shared_ptr<UpgradeData> AllData::GetUpgrade(const std::string& upgradeName) const {
  return FindFirst(Upgrades, [&](const UpgradeData& r) { return r.upgradeName == upgradeName; });
}
std::shared_ptr<FlagData> AllData::GetFlag(const std::string& n) const { return ByDisplayName(Flags, n); }
std::shared_ptr<ColorData> AllData::GetColor(const std::string& n) const { return ByDisplayName(Colors, n); }
std::shared_ptr<DriverData> AllData::GetDriver(const std::string& n) const { return ByDisplayName(Drivers, n); }
std::shared_ptr<AnimationData> AllData::GetAnimation(const std::string& n) const {
  return ByDisplayName(Animations, n);
}
std::shared_ptr<AvatarData> AllData::GetAvatar(const std::string& n) const { return ByDisplayName(Avatars, n); }
std::shared_ptr<EmojiData> AllData::GetEmoji(const std::string& n) const { return ByDisplayName(Emojis, n); }
std::shared_ptr<CrateData> AllData::GetCrate(const std::string& crateName) const {
  return FindFirst(Crates, [&](const CrateData& r) { return r.crateName == crateName; });
}

// --- random picks ---

std::shared_ptr<FlagData> AllData::GetFlagRandom() const { return RandomOf(Flags); }
std::shared_ptr<ColorData> AllData::GetColorRandom() const { return RandomOf(Colors); }
std::shared_ptr<CrateData> AllData::GetCrateRandom() const { return RandomOf(Crates); }
std::shared_ptr<DriverData> AllData::GetDriverRandom() const { return RandomOf(Drivers); }
std::shared_ptr<AnimationData> AllData::GetAnimationRandom() const { return RandomOf(Animations); }
std::shared_ptr<AvatarData> AllData::GetAvatarRandom() const { return RandomOf(Avatars); }
std::shared_ptr<EmojiData> AllData::GetEmojiRandom() const { return RandomOf(Emojis); }

int AllData::RandomIndex(int count) {
  // Keeps an empty range away from the random source. With count 3 the result is 0, 1 or 2.
  if (count <= 0) return 0;
  return Random::Range(0, count);
}

// --- medals ---

void AllData::SetTrickProgressSource(TrickProgressSource source) { trickProgress = std::move(source); }

// When several medals share the trick, the one earliest in the catalogue is returned.
std::shared_ptr<MedalData> AllData::GetMedal(TrickType trick) const {
  return FindFirst(Medals, [&](const MedalData& r) { return r.trick == trick; });
}

namespace {
// Gives the share of the target reached: a total of 50 with valMax 200 is 0.25, and 300 is 1.5, as
// nothing caps it at 1. The valMax test keeps the division from meeting zero.
float MedalProgress(const MedalData& medal) {
  if (!trickProgress || medal.valMax <= 0) return 0;
  return trickProgress(medal.trick) / static_cast<float>(medal.valMax);
}
}  // namespace

bool AllData::IsHasMedalFinished() const {
  if (!trickProgress) return false;
  // The 1.0 threshold must stay equal to the one in GetMedalRewardAll, or a medal could count as
  // finished and pay nothing.
  return std::any_of(Medals.begin(), Medals.end(), [](const auto& m) { return MedalProgress(*m) >= 1.0f; });
}

// Adds up every finished medal, including several for the same trick: rewards of 10 experience and
// 100 money plus 5 and 50 give {15, 150}. It only computes the sum; granting it and avoiding a
// second payout is up to the caller.
std::pair<int, int> AllData::GetMedalRewardAll() const {
  std::pair<int, int> sum{0, 0};
  if (!trickProgress) return sum;
  for (const auto& m : Medals) {
    if (MedalProgress(*m) >= 1.0f) {
      sum.first += m->reward_Exp;
      sum.second += m->reward_Money;
    }
  }
  return sum;
}

float AllData::GetMedalBestProgress() const {
  // Starting from 0 gives 0 for an empty medal list or a missing source, and hides negative
  // totals. The result can exceed 1, so a progress bar has to clamp it.
  float best = 0;
  for (const auto& m : Medals) best = std::max(best, MedalProgress(*m));
  return best;
}
