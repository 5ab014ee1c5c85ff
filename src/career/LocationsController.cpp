/*
 * Keeps the career progress in memory as two lists laid over the catalogue, and converts them to
 * and from the texts held in ProgressStore, where entries are parted by blanks and fields by
 * commas. Awake reads the catalogue first; LoadData then checks the progress texts against it,
 * builds the lists, saves them and sets hasLists, which several methods test so they can load on
 * demand. A run passes from LoadLocationLevel through LoadScene to OnSceneLoaded, which use
 * locationCurr and pendingScene to tell a location run from any other scene.
 */
#include "career/LocationsController.h"

#include "career/CareerLinks.h"
#include "career/ProgressText.h"
#include "career/TutorialController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <set>

DUSTLINE_COMPONENT(LocationsController)

namespace {

// Puts blanks only between parts, so the text has none at either end that would split into an
// extra entry; no parts give "". The parts must contain no blank themselves, because LoadData
// splits on it.
std::string JoinBlank(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += " ";
    out += parts[i];
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void LocationsController::Describe(FieldVisitor& f) {
  // areasData is not offered to the visitor; Awake fills it from catalogueDirectory or the default
  // catalogue.
  f("locationChecker", locationChecker);
  f("rewardK", rewardK);
  f("expK", expK);
  f("rewardFinish", rewardFinish);
  f("expFinish", expFinish);
  f("catalogueDirectory", catalogueDirectory);
}

void LocationsController::Awake() {
  // A later copy leaves here, before it reads the catalogue or subscribes to scene loads, so a
  // scene load is handled by the first controller alone.
  if (!Singleton::KeepFirst(instance, this)) return;
  if (!locationChecker) locationChecker = GetComponent<LocationChecker>();
  // Only the catalogue is read here. The progress lists stay absent until the first LoadData,
  // which needs areasData to resolve ids.
  if (areasData.empty()) {
    areasData = catalogueDirectory.empty() ? LocationsCatalogue::LoadDefault()
                                           : LocationsCatalogue::LoadFromDirectory(catalogueDirectory);
  }
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene scene, LoadSceneMode mode) {
    // An additive load puts something next to the current run (a screen); it
    // starts no run of its own.
    if (mode == LoadSceneMode::Single) OnSceneLoaded(scene.name);
  });
}

void LocationsController::OnDestroy() {
  // The handler captures this, so it has to be removed before the object goes, under the same
  // owner and name it was added with.
  SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded");
  // A rejected copy is destroyed too; the comparison keeps it from clearing the reference to the
  // controller that stays.
  if (instance.Get() == this) instance.Reset();
}

// ---------------------------------------------------------------- texts

std::string LocationsController::DefaultAreasText() const {
  std::vector<std::string> parts;
  for (const auto& area : areasData) parts.push_back(area->Id + ",false");
  return JoinBlank(parts);
}

std::string LocationsController::DefaultLocationsText() const {
  std::vector<std::string> parts;
  for (const auto& area : areasData) {
    // Field order is the one ReadLocationEntries expects: id, bought, finished, best time, then
    // cars, of which a fresh location has none.
    for (const auto& loc : area->locations) parts.push_back(loc->Id + ",false,false,1000000");
  }
  return JoinBlank(parts);
}

std::vector<std::shared_ptr<LocationInfo>> LocationsController::ReadLocationEntries(const std::string& text) const {
  std::vector<std::shared_ptr<LocationInfo>> locations;
  for (const auto& entry : ProgressText::Split(text, ' ')) {
    auto f = ProgressText::Split(entry, ',');
    // Three fields are the least the older form can have, and f[2] is read next.
    if (f.size() < 3) continue;
    // The older form has one flag that stands for both bought and finished.
    if (!ProgressText::ParseBool(f[2])) f.insert(f.begin() + 1, f[1]);
    // With the older form, "X,true,12.5" has a time where the second flag would be, so the flag is
    // doubled to "X,true,true,12.5" and passes with 4 fields. A three-field entry whose third
    // field is a flag has no time and is dropped here.
    if (f.size() < 4) continue;
    // GetLocationData logs an id that is not in the catalogue, and the entry is skipped, so each
    // entry built below has a catalogue record behind it.
    auto data = GetLocationData(f[0]);
    if (!data) continue;
    std::vector<std::string> cars;
    for (size_t i = 4; i < f.size(); ++i) {
      const std::string& car = f[i];
      // Empty and repeated names are skipped, so an entry's car list holds each car once;
      // MergeInto keeps it that way.
      if (car.empty() || std::find(cars.begin(), cars.end(), car) != cars.end()) continue;
      if (!CareerLinks::IsKnownCar(car)) {
        Log::Warning("LocationsController: {} lists unknown car '{}'; dropped", f[0], car);
        continue;
      }
      cars.push_back(car);
    }
    locations.push_back(std::make_shared<LocationInfo>(data, ProgressText::Truth(f[1]),
                                                       ProgressText::Truth(f[2]),
                                                       ProgressText::ParseTime(f[3]), std::move(cars)));
  }
  return locations;
}

namespace {

// A best time counts only as a finite number of seconds above 0 and below "no time".
bool IsValidTime(float t) { return std::isfinite(t) && t > 0 && t < LocationInfo::kNoTime; }

// One location's progress from two copies, never lower than either: flags set on
// either side, the smaller valid best time, every car of both.
void MergeInto(LocationInfo& into, const LocationInfo& other) {
  into.isBuyed = into.isBuyed || other.isBuyed;
  into.isFinished = into.isFinished || other.isFinished;
  // Both times are judged before into.time changes. With 0 here and 85.5 on the other side only
  // the other is valid, so 85.5 is taken; with 90 and 85.5 the smaller wins; with neither valid
  // the time becomes kNoTime. A valid time on this side alone is left as it is.
  const bool mine = IsValidTime(into.time), theirs = IsValidTime(other.time);
  if (mine && theirs) into.time = std::min(into.time, other.time);
  else if (theirs) into.time = other.time;
  else if (!mine) into.time = LocationInfo::kNoTime;
  for (const auto& car : other.cars) {
    if (std::find(into.cars.begin(), into.cars.end(), car) == into.cars.end()) into.cars.push_back(car);
  }
}

}  // namespace

std::vector<std::shared_ptr<LocationInfo>> LocationsController::MergeLocations(
    std::vector<std::shared_ptr<LocationInfo>> given, const std::vector<std::shared_ptr<LocationInfo>>& stored) {
  // The given text's order leads; entries only stored follow in stored order.
  std::set<std::string> givenIds;
  // Entries are merged in place through their shared pointers. LoadData passes freshly parsed
  // entries on both sides, so those in the current lists are not touched.
  for (auto& entry : given) {
    givenIds.insert(entry->Id());
    for (const auto& local : stored) {
      if (local->Id() != entry->Id()) continue;
      MergeInto(*entry, *local);
      break;  // every lookup finds the first entry of an id
    }
  }
  for (const auto& local : stored) {
    if (!givenIds.count(local->Id())) given.push_back(local);
  }
  return given;
}

void LocationsController::PrepareProgress() {
  // Two empty texts make LoadData work from the stored progress, or from the defaults when nothing
  // is stored.
  if (!HasProgressLists()) LoadData("", "");
  const TutorialController* tutorial = TutorialController::instance;
  if (tutorial == nullptr || !tutorial->isTutorial || tutorial->step > 4) return;
  if (auto first = GetLocationProgress("Location_1_1"); first && !first->isFinished)
    first->SetProgress(false, true, tutorial->timerLevel_1, tutorial->carName);
}

void LocationsController::LoadData(const std::string& areasText, const std::string& locationsText) {
  Log::Debug("str_AreasProgress: {}", areasText);
  Log::Debug("str_LocationsProgress: {}", locationsText);
  // While this is set RefreshWindow does nothing, so the window is not rebuilt from lists about to
  // be replaced.
  isBuildingLists = true;

  // Areas: purchases are never lost across a merge, so a stored purchase
  // survives whatever the incoming text says.
  const std::string defaultAreas = DefaultAreasText();
  const bool hasStoredAreas = ProgressStore::HasKey("Areas");
  const std::string storedAreas = hasStoredAreas ? ProgressStore::GetString("Areas", "") : defaultAreas;
  std::string given = areasText;
  // Without an incoming text the stored one is used, unless its key is missing or it is under 2
  // characters long, too short for an "id,flag" entry; then every catalogue area starts unbought.
  if (given.empty()) given = (!hasStoredAreas || storedAreas.size() < 2) ? defaultAreas : storedAreas;

  const auto G = ProgressText::Split(given, ' ');
  const auto L = ProgressText::Split(storedAreas, ' ');

  // Stored purchases by area id. Matching by id rather than by position keeps
  // a purchase on its own area even when the two texts list areas in another order.
  std::vector<std::pair<std::string, bool>> stored;
  for (const auto& entry : L) {
    auto f = ProgressText::Split(entry, ',');
    stored.emplace_back(f[0], f.size() > 1 && ProgressText::Truth(f[1]));
  }
  auto storedBought = [&](const std::string& id) {
    for (const auto& [sid, bought] : stored) {
      if (sid == id && bought) return true;
    }
    return false;
  };

  std::vector<std::shared_ptr<AreaInfo>> areas;
  std::set<std::string> seenAreas;
  // Ids without a catalogue area are dropped. The id enters seenAreas only after that check, so
  // the set matches the areas list exactly.
  auto addArea = [&](const std::string& id, bool bought) {
    auto data = GetAreaData(id);
    if (!data) return;
    if (!seenAreas.insert(id).second) {
      // One record per area; a repeated entry can only add its purchase.
      if (bought) {
        for (auto& a : areas) {
          if (a->Id() == id) a->isBuyed = true;
        }
      }
      return;
    }
    areas.push_back(std::make_shared<AreaInfo>(data, bought));
  };
  if (L.size() > G.size()) {
    Log::Debug("Используем локальный прогресс по областям, т.к. он больше, чем прогресс в облаке");
    for (const auto& [id, bought] : stored) addArea(id, bought);
  } else {
    for (const auto& entry : G) {
      auto f = ProgressText::Split(entry, ',');
      bool givenBought = f.size() > 1 && ProgressText::Truth(f[1]);
      addArea(f[0], givenBought || storedBought(f[0]));
    }
  }
  // Adds catalogue areas not listed so far, at the end of the list. If the given text lists A and
  // B while the store lists A and a bought C, C is added here and keeps its purchase.
  for (const auto& area : areasData) {
    if (!seenAreas.count(area->Id)) addArea(area->Id, storedBought(area->Id));
  }

  // Locations: a given text (the backend's, another device's) is merged with
  // the stored one entry by entry, so no finish, best time or car is ever lost.
  const std::string storedLocations =
      ProgressStore::HasKey("Locations") ? ProgressStore::GetString("Locations", "") : DefaultLocationsText();
  std::vector<std::shared_ptr<LocationInfo>> locations = ReadLocationEntries(storedLocations);
  // The given entries are the first argument, so their order leads in the merged list. An empty
  // text skips the merge and leaves the stored entries as read.
  if (!locationsText.empty()) locations = MergeLocations(ReadLocationEntries(locationsText), locations);
  std::set<std::string> seenLocations;
  for (const auto& l : locations) seenLocations.insert(l->Id());
  // Catalogue locations that no text mentions join the end of the list, not their catalogue place.
  // GetOrdinaryNumLocation and IsFinishedAllLocationTo go by list order and therefore see them
  // last.
  for (const auto& area : areasData) {
    for (const auto& loc : area->locations) {
      if (seenLocations.count(loc->Id)) continue;
      locations.push_back(std::make_shared<LocationInfo>(loc, false, false, LocationInfo::kNoTime,
                                                         std::vector<std::string>{}));
    }
  }

  // The lists are swapped in only once complete. Code still holding an entry of the old lists
  // keeps a live object, but changes to it are no longer saved.
  areasProgress = std::move(areas);
  locationsProgress = std::move(locations);
  // Has to be set before SaveProgress below, which otherwise returns without writing.
  hasLists = true;
  // Keep the current selection pointing into the new lists, so a finish after a
  // reload during a run is recorded where it will be saved.
  if (locationCurr) locationCurr = GetLocationProgress(locationCurr->Id());
  // The selection becomes null if the new list has no such id.
  if (areaCurr) areaCurr = GetAreaProgress(areaCurr->Id());
  // Cleared before the save and the hub refresh, so a RefreshWindow call from here on goes
  // through.
  isBuildingLists = false;

  SaveProgress();
  CareerLinks::RefreshHubGates();
  isLoaded = true;
}

void LocationsController::SaveProgress() {
  // Without lists there is nothing to write. Going on would make GetAreasProgressAsString call
  // LoadData, which itself saves.
  if (!hasLists) return;
  ProgressStore::SetString("Areas", GetAreasProgressAsString());
  ProgressStore::SetString("Locations", GetLocationsProgressAsString());
  ProgressStore::Save();
}

std::string LocationsController::GetAreasProgressAsString() {
  // Loading on demand is why this method is not const. It cannot recurse, because LoadData sets
  // hasLists before its save comes back here.
  if (!hasLists) {
    Log::Error("НЕ МОЖЕМ ВЫПОЛНИТЬ GetAreasProgressAsString, Т.К. areasProgress == null");
    LoadData("", "");
  }
  std::vector<std::string> parts;
  for (const auto& a : areasProgress) parts.push_back(a->GetInfoAsString());
  return JoinBlank(parts);
}

std::string LocationsController::GetLocationsProgressAsString() {
  if (!hasLists) {
    Log::Error("НЕ МОЖЕМ ВЫПОЛНИТЬ GetLocationsProgressAsString, Т.К. locationsProgress == null");
    LoadData("", "");
  }
  std::vector<std::string> parts;
  for (const auto& l : locationsProgress) parts.push_back(l->GetInfoAsString());
  return JoinBlank(parts);
}

// ---------------------------------------------------------------- lookups

std::shared_ptr<const AreaData> LocationsController::GetAreaData(const std::string& areaId) const {
  for (const auto& area : areasData) {
    if (area->Id == areaId) return area;
  }
  return nullptr;
}

std::shared_ptr<const LocationData> LocationsController::GetLocationData(const std::string& locationId) const {
  for (const auto& area : areasData) {
    for (const auto& loc : area->locations) {
      if (loc->Id == locationId) return loc;
    }
  }
  // Unlike GetAreaData, a miss is logged, so this is no quiet way to test whether an id exists.
  Log::Error("GetLocationData is null: {}", locationId);
  return nullptr;
}

std::shared_ptr<AreaInfo> LocationsController::GetAreaProgress(const std::string& areaId) const {
  for (const auto& a : areasProgress) {
    if (a->Id() == areaId) return a;
  }
  return nullptr;
}

std::shared_ptr<LocationInfo> LocationsController::GetLocationProgress(const std::string& locationId) const {
  for (const auto& l : locationsProgress) {
    if (l->Id() == locationId) return l;
  }
  return nullptr;
}

// ---------------------------------------------------------------- unlock questions

int LocationsController::GetNumLocationsAvailableInArea(const std::string& areaId) const {
  auto area = GetAreaData(areaId);
  if (!area) return 0;
  int count = 0;
  for (const auto& loc : area->locations) {
    auto info = GetLocationProgress(loc->Id);
    // Counting stops at the first gap: finished, finished, open, finished gives 2, not 3. A
    // location without a progress entry counts as unfinished.
    if (!info || !info->isFinished) break;
    ++count;
  }
  return count;
}

int LocationsController::GetOrdinaryNumLocation(const std::string& locationId) const {
  for (size_t i = 0; i < locationsProgress.size(); ++i) {
    if (locationsProgress[i]->Id() == locationId) return static_cast<int>(i);
  }
  // One past the last index, so a caller must check it before using it to index the list.
  return static_cast<int>(locationsProgress.size());
}

bool LocationsController::IsFinishedAllLocationTo(const std::string& locationId) const {
  for (const auto& l : locationsProgress) {
    Log::Debug("IsFinishedAllLocationTo: {}, {} - {}", locationId, l->Id(), ProgressText::WriteBool(l->isFinished));
    // Tested before the id, so the asked location must be finished as well. An id that is not in
    // the list gives false even when every entry is finished.
    if (!l->isFinished) return false;
    if (l->Id() == locationId) return true;
  }
  return false;
}

bool LocationsController::IsLocationPlayable(const LocationInfo& info) const {
  // A purchase settles it before the area's order is looked at.
  if (info.isBuyed) return true;
  if (!info.locationData) return false;
  auto area = GetAreaData(info.locationData->GetAreaName());
  if (!area) return false;
  for (size_t j = 0; j < area->locations.size(); ++j) {
    if (area->locations[j]->Id == info.Id()) {
      // With 2 leading locations finished, indexes 0, 1 and 2 pass: the finished ones and the
      // next. In a fresh area the count is 0 and only index 0 passes. Whether the area itself is
      // bought is not asked here.
      return static_cast<int>(j) <= GetNumLocationsAvailableInArea(area->Id);
    }
  }
  return false;
}

bool LocationsController::OpenAreasByRules() {
  if (!hasLists) LoadData("", "");
  bool openedByStars = false;
  for (size_t i = 0; i < areasProgress.size(); ++i) {
    auto& area = areasProgress[i];
    if (area->isBuyed || !area->areaData) continue;
    // Free areas open without setting the result, since only the star rule is reported to the
    // caller.
    if (area->areaData->price_Money == 0) {
      area->SetProgress(true);
    } else if (i > 0 && areasProgress[i - 1]->IsAllLocationsIsFinish()) {
      // The previous area is the one before it in areasProgress, and only its locations are
      // tested, not whether it is bought. The first entry has none before it, so it opens here
      // only when its price is 0.
      area->SetProgress(true);
      openedByStars = true;
    }
  }
  return openedByStars;
}

// ---------------------------------------------------------------- raising progress

void LocationsController::SetAreaProgress(const std::string& areaId, bool bought) {
  // An id without a progress entry is ignored without a log line, here and in SetLocationProgress.
  // Neither method calls SaveProgress itself.
  if (auto a = GetAreaProgress(areaId)) a->SetProgress(bought);
}

void LocationsController::SetLocationProgress(const std::string& locationId, bool bought, bool finished,
                                              float time, const std::string& car) {
  if (auto l = GetLocationProgress(locationId)) l->SetProgress(bought, finished, time, car);
}

void LocationsController::ResetCurrInfo() {
  // areaCurr is kept; only the location and the car are cleared.
  locationCurr.reset();
  carCurr = "";
}

// ---------------------------------------------------------------- starting a run

void LocationsController::LoadLocationLevel(const std::shared_ptr<LocationInfo>& info) {
  if (!info || !info->locationData) {
    Log::Error("LocationsController: LoadLocationLevel without a location");
    return;
  }
  // Set before either path below, because LoadScene takes no argument and reads the location from
  // here, possibly much later when the window is confirmed.
  locationCurr = info;
  carCurr = CareerLinks::GarageCarTemplateName();
  CareerLinks::ReportLocation(info->Id(), "start", 0);
  // Copied and cleared at once, so the skip covers a single start, even one where no bonus service
  // would have shown the window. A call that returned above for lack of a location does not use it
  // up.
  const bool skipWindow = skipBonusWindowOnce;
  skipBonusWindowOnce = false;
  if (skipWindow || !CareerLinks::HasBonusService()) {
    CareerLinks::ShowLoadingWindow();
    LoadScene();
  } else {
    // The booster window calls LoadScene when the player confirms.
    CareerLinks::ShowBonusWindow();
  }
}

void LocationsController::LoadScene() {
  if (!locationCurr || !locationCurr->locationData) {
    Log::Error("LocationsController: LoadScene without a current location");
    return;
  }
  const std::string& scene = locationCurr->locationData->sceneName;
  if (CareerLinks::IsInternet()) CareerLinks::MarkRatedRun(scene);
  // Set before the load is requested, so OnSceneLoaded can recognise the scene whenever it
  // arrives. Without it the scene would count as another kind of run and the selection would be
  // cleared.
  pendingScene = scene;
  CareerLinks::LoadScene(scene);
}

void LocationsController::OnSceneLoaded(const std::string& sceneName) {
  // These scenes leave pendingScene and the run state alone, so a request for scene X still
  // matches when "Loading" arrives first and X after it.
  if (sceneName == "main" || sceneName == "Loading") return;
  if (sceneName == "menu") {
    // Back at the hub: the selection stays for the windows, the run is over.
    locationRunActive = false;
    // A request still waiting is dropped. With locationRunActive off as well, the same scene
    // loaded later without LoadScene does not count as a location run.
    pendingScene.clear();
    return;
  }
  // The requested scene has arrived, and its name is kept. If that scene loads again during the
  // run, pendingScene is empty but the name matches locationScene, so the check below keeps the
  // run and its location.
  if (!pendingScene.empty() && sceneName == pendingScene) {
    locationRunActive = true;
    locationScene = sceneName;
  } else if (!(locationRunActive && sceneName == locationScene)) {
    // Another kind of run (old level, endless level, daily mode, tutorial):
    // it must not be recorded as, or take the rules of, the last location.
    if (locationCurr) Log::Debug("LocationsController: {} is no location run; current location cleared", sceneName);
    locationRunActive = false;
    ResetCurrInfo();
  }
  pendingScene.clear();
  // After the reset above locationCurr is null, so another kind of run gets no location weather. A
  // reload of the run's scene has its weather applied again.
  if (locationCurr && locationCurr->locationData) {
    CareerLinks::ApplyLocationWeather(static_cast<int>(locationCurr->locationData->weather));
  }
}

// ---------------------------------------------------------------- window

void LocationsController::RefreshWindow() {
  if (isBuildingLists) return;
  CareerLinks::RefreshLocationsWindow();
}
