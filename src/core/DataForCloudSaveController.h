#pragma once
// The save snapshot: turns the player's progress into the texts that leave the
// device (the backend user-data entries "version", "mp", "single", "ABTest",
// "carTime") and merges such texts back into the progress store. It owns the
// local save version that decides which copy of a save is newer, and reads the
// older phone saved game (CloudSaveBlob) by the same rule.
//
// Everything coming in here is outside input (the backend, an old saved game):
// it is read without throwing, a malformed part is logged and skipped, and the
// merge never lowers experience, money or trick totals, never clears an unlock
// or an owned car, and never writes a key that does not belong to a catalogue car.
//
// Static only: never instantiated. Reset() puts it back to program start.

#include <functional>
#include <string>

class DiskTire;
class GameObject;

class DataForCloudSaveController {
 public:
  DataForCloudSaveController() = delete;

  // The local save version in memory; the stored "SaveVersion" is the truth and is
  // read again whenever two copies are compared.
  static int SaveVersion;

  // --- the save version ---
  // Stored "SaveVersion" + 1, kept here and stored (and committed).
  static void IncreaseVersion();

  // --- builders of the backend entries ---
  static std::string AddSingleData();        // "single"
  static std::string AddMultiPlayerData();   // "mp"
  static std::string AddCarTimeData();       // "carTime"; "" without the car assembly
  static std::string AddLocationsOldData();  // "LocationsOld"; "" without the old-levels service
  static std::string AddABTestData();        // "ABTest": "test/variant,..." or "null"

  // --- appliers of backend entries ---
  // Merges a "single" text (or a legacy line) into the store and refreshes the
  // services that cache single-player progress.
  static void SingleDataController(const std::string& text);
  static void MultiPlayerDataController(const std::string& text);
  static void CarTimeDataController(const std::string& text);
  // Merges a "LocationsOld" text (logged once; nothing without the old-levels service).
  static void LocationsOldDataController(const std::string& text);
  // Merges a phone saved game (single "*" mp "*" version) when it is newer.
  static void DataFromCloud(const std::string& text);
  // Kept for the multiplayer profile load: saved-game snapshots are no longer built.
  static void UpdateData();

  // --- single-player car ownership ---
  // True when the car is owned or shows traces of ownership (upgrades, wheels, resizing).
  static bool CheckOpenCar(const GameObject* carTemplate);
  // Marks as owned every catalogue car with traces of ownership.
  static void CheckForceOpenCar();
  // Sets the owned flag of the catalogue car at that index (logged as an error).
  static void ForceOpenCar(int index);

  // The wheel catalogue of a car type (truck wheels for types 1 to 3, SUV wheels
  // otherwise); absent, or answering none, means the car offers no wheels beyond
  // index 0. Unset, the car catalogue's own wheel catalogues
  // (`CarsList::diskTire`, `diskTireTrucks`) are read.
  static std::function<const DiskTire*(int typeCar)> wheelCatalogue;

  // Back to program start.
  static void Reset();
};
