#pragma once
// The device's one key-value storage: a SQLite file in the app's data directory,
// seen by the game through two views (core/stores: ProgressStore, SettingsStore).
// Set changes memory; Save commits every pending change of both views in one
// transaction, so a crash loses at most what was not yet saved and never
// corrupts what was.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

// One stored value. Stored type tags have explicit numbers: they are on disk.
enum class StoredType : int { Int = 1, Long = 2, Bool = 3, Float = 4, String = 5, Colour = 6 };

struct StoredValue {
  StoredType type = StoredType::String;
  std::string text;  // the value in its canonical text form (decimal, "True"/"False", "r,g,b,a")
};

class DeviceStorage {
 public:
  // Opens (creating when missing) the database file at `path`; ":memory:" keeps it in memory.
  explicit DeviceStorage(const std::string& path);
  ~DeviceStorage();
  DeviceStorage(const DeviceStorage&) = delete;
  DeviceStorage& operator=(const DeviceStorage&) = delete;

  // --- one view's values; `view` is "progress" or "settings" ---
  std::optional<StoredValue> Get(const std::string& view, const std::string& key) const;
  void Set(const std::string& view, const std::string& key, StoredValue value);
  bool Has(const std::string& view, const std::string& key) const;
  void Delete(const std::string& view, const std::string& key);
  // Clears both views, in memory and (at the next Save) on disk.
  void DeleteAll();
  // Commits every pending change in one transaction. False (and logged) when the disk refused it.
  bool Save();
  const std::string& Path() const { return path; }

  // --- the storage the game's stores use; tests and the app install their own ---
  static DeviceStorage* Current();
  static void SetCurrent(DeviceStorage* storage);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::string path;
};
