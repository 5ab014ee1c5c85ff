/*
 * Turns the daily mode JSON into a checked list and keeps it for the rest of the run. Default
 * reads the file and passes its text to LoadFromText, which checks the document as a whole and
 * then hands each record to ReadMode. A bad record is logged and dropped without harming the
 * others, while a bad document gives an empty list. The order of the records is kept, since it is
 * the order of rotation.
 */
#include "career/DailyModeCatalogue.h"

#include "core/AllData.h"
#include "core/CatalogueReader.h"
#include "core/RewardItemReader.h"
#include "platform/engine.h"
#include "platform/local_file.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>

namespace {

// The position in this list is cast straight to DailyModeType, so the order must match that enum:
// "Gravity" becomes value 1.
constexpr std::array<const char*, 8> kModeNames = {"Cargo",    "Gravity",  "Armageddon", "Weather",
                                                   "Circus",   "Football", "Danger",     "Survival"};

struct Cache {
  DailyModeCatalogue::Modes modes;
  bool loaded = false;
  bool withRegistry = false;  // the rewards could be resolved
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool SceneExists(const std::string& scene) {
  std::error_code error;
  // The error_code form reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(ContentLoader::DataDirectory() + "/scenes/" + scene + ".json", error);
}

// Goes on after a fault so that one pass logs the faults of a record together; the result is false
// if any of these checks failed.
bool ReadMode(RecordFields& f, const nlohmann::json& record, DailyModeData& m, bool checkContent) {
  std::string mode;
  f.Text("mode", mode, true);
  f.Text("Id", m.Id, true);
  f.Text("displayName", m.displayName);
  f.Text("description", m.description);
  f.Text("icon", m.icon);
  f.Text("scene", m.scene, true);
  f.Text("car", m.car, true);
  f.Int("ticketsAdd", m.ticketsAdd);
  f.Int("progressMax", m.progressMax, true);
  const nlohmann::json* rewards = f.Raw("rewardList");
  bool ok = true;
  int type = -1;
  for (size_t i = 0; i < kModeNames.size(); ++i)
    if (mode == kModeNames[i]) type = static_cast<int>(i);
  if (type < 0) {
    f.MarkBad("mode \"" + mode + "\" is none of the eight daily modes");
    ok = false;
  }
  // 0 is only a filler for an unknown mode; ok is already false, so the record is not used.
  m.mode = static_cast<DailyModeType>(type < 0 ? 0 : type);
  if (!CatalogueReader::IsStorableName(m.Id)) {
    f.MarkBad("Id \"" + m.Id + "\" is empty or holds a blank or \",\"");
    ok = false;
  }
  // Progress is shown and filled as progress / progressMax.
  if (m.progressMax < 1) {
    f.MarkBad("progressMax must be 1 or more");
    ok = false;
  }
  // An empty scene name is not looked up, as the path would end in "/.json". Tests can turn the
  // content checks off and need no files.
  if (checkContent && !m.scene.empty() && !SceneExists(m.scene)) {
    f.MarkBad("scene \"" + m.scene + "\" is not in data/scenes");
    ok = false;
  }
  if (checkContent && !m.car.empty() && !ContentLoader::TemplateExists(m.car)) {
    f.MarkBad("car \"" + m.car + "\" is no template");
    ok = false;
  }
  if (rewards != nullptr) {
    // A missing registry leaves the rewards empty but does not reject the mode; Default makes up
    // for it by reading again once the registry exists.
    if (const AllData* registry = AllData::Instance) {
      m.rewardList = RewardItemReader(*registry).ReadList(*rewards, f.Where() + " rewardList");
    } else {
      Log::Error("DailyModeCatalogue: {}: no catalogue registry; the mode has no rewards", f.Where());
    }
  }
  (void)record;
  return ok;
}

}  // namespace

DailyModeCatalogue::Modes DailyModeCatalogue::LoadFromText(const std::string& json, const std::string& origin,
                                                           bool checkContent) {
  Modes out;
  // With exceptions off, broken JSON comes back as a discarded value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("DailyModeCatalogue: {} is not a JSON object", origin);
    return out;
  }
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<int>() != 1) {
    Log::Error("DailyModeCatalogue: {} has no supported \"version\" (1)", origin);
    return out;
  }
  auto list = doc.find("records");
  if (list == doc.end() || !list->is_array()) {
    Log::Error("DailyModeCatalogue: {} has no \"records\" list", origin);
    return out;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& record = (*list)[i];
    if (!record.is_object()) {
      Log::Error("DailyModeCatalogue: {} record {} is not an object", origin, i);
      continue;
    }
    RecordFields f(record, origin + " record " + std::to_string(i));
    auto mode = std::make_shared<DailyModeData>();
    bool usable = ReadMode(f, record, *mode, checkContent);
    // Finish stands on the left of && so that it also runs for a record that has already failed.
    usable = f.Finish() && usable;
    // Only accepted modes are compared: the first use of an Id wins, and a rejected record does
    // not block its Id for a later one.
    for (const auto& other : out) {
      if (usable && other->Id == mode->Id) {
        f.MarkBad("Id \"" + mode->Id + "\" is used twice");
        usable = false;
      }
    }
    if (usable) out.push_back(std::move(mode));
  }
  return out;
}

// The reference points at the shared cache, whose content a later read or Reset replaces. Keep the
// shared_ptr of a mode, not the reference, to hold on to it.
const DailyModeCatalogue::Modes& DailyModeCatalogue::Default() {
  Cache& cache = TheCache();
  // Read once; again only when the first read had no registry for the rewards.
  if (cache.loaded && (cache.withRegistry || AllData::Instance == nullptr)) return cache.modes;
  const std::string path = ContentLoader::DataDirectory() + "/catalogue/daily_modes.json";
  LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  // Set before the result is examined, so a file that cannot be read is not tried again on each
  // call once the registry is there.
  cache.loaded = true;
  cache.withRegistry = AllData::Instance != nullptr;
  if (!file.Ok()) {
    Log::Error("DailyModeCatalogue: {} is {}", path, file.Why());
    cache.modes.clear();
    return cache.modes;
  }
  cache.modes = LoadFromText(*file.bytes, "daily_modes.json");
  return cache.modes;
}

void DailyModeCatalogue::Reset() { TheCache() = Cache{}; }
