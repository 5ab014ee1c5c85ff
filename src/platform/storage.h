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
  std::string text;  // the value in its canonical text form (decimal, "True"/"False", "r,g,b,a" bytes)
  bool operator==(const StoredValue&) const = default;
};

class DeviceStorage {
 public:
  // The layout of the database file; raised when the tables change.
  static constexpr int kSchemaVersion = 1;

  // Opens (creating when missing) the database file at `path`; ":memory:" keeps it
  // in memory. A file that cannot be opened or is not a storage database is left
  // untouched: the error is logged and this storage runs in memory (IsPersistent false).
  // A file that exists but cannot be written (read-only file or directory) is opened
  // read-only: the values are read, Save refuses (logged) and IsReadOnly is true.
  enum class Access { ReadWrite, ReadOnly };
  explicit DeviceStorage(const std::string& path, Access access = Access::ReadWrite);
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
  // Commits every pending change in one transaction. False (and logged) when the
  // disk refused it; the changes then stay pending for the next Save.
  bool Save();
  // True while some change waits for Save.
  bool HasPendingChanges() const;
  // Number of keys held in memory for `view`.
  size_t Count(const std::string& view) const;
  const std::string& Path() const { return path; }
  // False when the file could not be used and the values live in memory only.
  bool IsPersistent() const;
  // True when the file was read but cannot be written: progress is shown, not kept.
  bool IsReadOnly() const;

  // --- the storage the game's stores use; tests and the app install their own ---
  // The installed storage, or null.
  static DeviceStorage* Current();
  static void SetCurrent(DeviceStorage* storage);
  // The installed storage, or else a process-wide in-memory one, so the stores
  // always work (game code run before the app opened its file, plain unit tests).
  static DeviceStorage& Active();
  // Empties the in-memory fallback (engine shutdown, between tests).
  static void ResetDefault();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::string path;
};

// Installs a storage for the lifetime of a scope and restores the previous one
// after. With no path the storage is a fresh in-memory one, which is what most
// tests want: `ScopedDeviceStorage storage;` and every store starts empty.
class ScopedDeviceStorage {
 public:
  explicit ScopedDeviceStorage(const std::string& path = ":memory:");
  ~ScopedDeviceStorage();
  ScopedDeviceStorage(const ScopedDeviceStorage&) = delete;
  ScopedDeviceStorage& operator=(const ScopedDeviceStorage&) = delete;
  DeviceStorage& Storage() { return *storage; }

 private:
  std::unique_ptr<DeviceStorage> storage;
  DeviceStorage* previous = nullptr;
};
