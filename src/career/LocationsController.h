#pragma once
// The career service: the catalogue of areas and locations, the player's
// progress over it (bought, finished, best times, cars), the current area,
// location and car of a run, and the unlock questions the windows, tutorials
// and feature gates ask. Persistent: it lives on the boot scene's service
// object together with its run timer and survives every scene load; a later
// copy (a scene that carries its own for running alone) removes its object.

#include "career/AreaInfo.h"
#include "career/LocationChecker.h"
#include "career/LocationInfo.h"
#include "career/LocationsCatalogue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

class LocationsController : public Component {
 public:
  static inline Ref<LocationsController> instance;

  // --- designer fields ---
  Ref<LocationChecker> locationChecker;  // the run timer; the one on the same object when unset
  float rewardK = 1;
  float expK = 0.4f;
  int rewardFinish = 1000;
  int expFinish = 1000;
  // Where the area and location records are read from on waking ("" = the
  // shipped catalogue); a catalogue already set (tests) is kept.
  std::string catalogueDirectory;
  LocationsCatalogue::Areas areasData;  // career order; each area lists its locations in order

  // --- lifecycle ---
  // The first one registers, survives scene loads, reads the catalogue and
  // follows every scene load; a later copy destroys its object.
  void Awake() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // --- progress (absent until the first LoadData) ---
  std::vector<std::shared_ptr<LocationInfo>> locationsProgress;
  std::vector<std::shared_ptr<AreaInfo>> areasProgress;
  std::shared_ptr<AreaInfo> areaCurr;
  std::shared_ptr<LocationInfo> locationCurr;
  std::string carCurr;
  // How the last location attempt that reached an end of track ended; never cleared.
  struct LocationLast {
    std::string id;  // "" when the run was on no location
    bool isFinish = false;
    bool isFinishQuest = false;
    bool set = false;
  };
  LocationLast locationLast;
  bool isLoaded = false;

  // --- loading and writing the progress texts ---
  // Builds both lists from the given texts (either may be ""), merging area
  // purchases and location progress with the stored ones so nothing is lowered;
  // saves; refreshes the hub's gates.
  void LoadData(const std::string& areasText, const std::string& locationsText);
  void SaveProgress();
  std::string GetAreasProgressAsString();
  std::string GetLocationsProgressAsString();
  std::string DefaultAreasText() const;
  std::string DefaultLocationsText() const;
  bool HasProgressLists() const { return hasLists; }
  // What a career view does when it is shown: loads the stored progress when a
  // list is missing, and while the first-run tutorial is on at step 4 or lower
  // counts "Location_1_1" finished (if it is not) with the tutorial's level time
  // and car, so a player sent to the menu mid-lesson can go on to Location_1_2.
  void PrepareProgress();

  // --- lookups ---
  std::shared_ptr<const AreaData> GetAreaData(const std::string& areaId) const;
  std::shared_ptr<const LocationData> GetLocationData(const std::string& locationId) const;
  std::shared_ptr<AreaInfo> GetAreaProgress(const std::string& areaId) const;
  std::shared_ptr<LocationInfo> GetLocationProgress(const std::string& locationId) const;
  bool IsHasProgressArea(const std::string& areaId) const { return GetAreaProgress(areaId) != nullptr; }
  bool IsHasProgressLocation(const std::string& id) const { return GetLocationProgress(id) != nullptr; }

  // --- unlock questions ---
  // Leading finished locations of the area, in catalogue order.
  int GetNumLocationsAvailableInArea(const std::string& areaId) const;
  // 0-based position in the stored list; the list length when absent.
  int GetOrdinaryNumLocation(const std::string& locationId) const;
  // Every entry up to and including this one, in stored order, is finished.
  bool IsFinishedAllLocationTo(const std::string& locationId) const;
  // A location can be played when it is within the finished leading run of its
  // area plus one, or bought.
  bool IsLocationPlayable(const LocationInfo& info) const;
  // Opens areas priced 0 and areas whose previous area has a star on every
  // location; returns true when an area was opened by the star rule (which the
  // caller pushes to the backend).
  bool OpenAreasByRules();

  // --- raising progress ---
  void SetAreaProgress(const std::string& areaId, bool bought);
  void SetLocationProgress(const std::string& locationId, bool bought, bool finished, float time,
                           const std::string& car);
  void ResetCurrInfo();

  // --- starting a run ---
  void LoadLocationLevel(const std::shared_ptr<LocationInfo>& info);
  // The next LoadLocationLevel loads at once, without the pre-run window (a job
  // started from the command line has no player to answer it).
  bool skipBonusWindowOnce = false;
  void LoadScene();
  // Scene hook: keeps the current location only for the run it was started for.
  void OnSceneLoaded(const std::string& sceneName);
  // True while the loaded scene was started as a run on locationCurr.
  bool IsLocationRun() const { return locationRunActive; }

  // Has the locations window rebuild itself, unless the lists are being built.
  void RefreshWindow();

 private:
  // Entries of a "Locations" text whose id is a catalogue location, in text order.
  std::vector<std::shared_ptr<LocationInfo>> ReadLocationEntries(const std::string& text) const;
  // The given entries merged with the stored ones by id, never lowering either.
  static std::vector<std::shared_ptr<LocationInfo>> MergeLocations(
      std::vector<std::shared_ptr<LocationInfo>> given, const std::vector<std::shared_ptr<LocationInfo>>& stored);

  bool hasLists = false;
  std::string pendingScene;    // scene LoadScene asked for, not yet arrived
  std::string locationScene;   // scene of the location run in progress
  bool locationRunActive = false;
  bool isBuildingLists = false;
};
