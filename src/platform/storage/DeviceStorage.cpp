/*
 * Keeps typed values under a view and a key in memory and copies them to an SQLite file when Save
 * is called. The constructor opens the file and loads the rows of known types; reads and edits
 * then touch only the maps, under one mutex, and a change leaves a mark of what Save must write.
 * Save replays those marks in one transaction and clears them only after the commit. A file that
 * refuses writes is loaded read-only, and one that cannot be used gives way to an in-memory
 * database. A process-wide pointer selects the storage that Active hands out.
 */
#include "platform/storage.h"

#include "platform/log.h"
#include "platform/storage/SqliteJournal.h"
#include "platform/storage/SqliteStatement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

namespace {

using ViewKey = std::pair<std::string, std::string>;

// Guards the cast in LoadAll. A new type numbered past Colour would be skipped on loading until
// this range is widened.
bool KnownType(int64_t tag) { return tag >= static_cast<int>(StoredType::Int) && tag <= static_cast<int>(StoredType::Colour); }

// Not owned. The destructor of the storage it names clears it, so it does not outlive that object.
DeviceStorage* currentStorage = nullptr;

std::unique_ptr<DeviceStorage>& DefaultStorage() {
  static std::unique_ptr<DeviceStorage> storage;
  return storage;
}

}  // namespace

// The mutex is taken by the methods of DeviceStorage and not in here, so after construction a
// caller of Exec or WriteOne must already hold it.
struct DeviceStorage::Impl {
  mutable std::mutex mutex;
  sqlite3* db = nullptr;
  bool persistent = false;
  bool readOnly = false;
  bool toldReadOnly = false;
  // Memory is the truth the game reads; `dirty` names what differs from the disk.
  std::map<std::string, std::map<std::string, StoredValue>> values;
  // A set, so a key edited ten times before a Save is written once, with its latest value. A key
  // listed here but absent from `values` stands for a deletion.
  std::set<ViewKey> dirty;
  bool clearAll = false;  // DeleteAll since the last Save: the disk table is emptied first
  SqliteStatement upsert, remove;

  ~Impl() { Close(); }

  // The statements are finalised before the connection, because sqlite3_close refuses with
  // SQLITE_BUSY while a prepared statement is left. Clearing `db` makes a second call harmless and
  // lets Save see that there is no database.
  void Close() {
    upsert = SqliteStatement();
    remove = SqliteStatement();
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  bool Exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      Log::Error("DeviceStorage: \"{}\" failed: {}", sql, message ? message : sqlite3_errstr(rc));
      sqlite3_free(message);
      return false;
    }
    return true;
  }

  // True when the last failure of `db` says the file or its directory cannot be written.
  bool RefusedWrite() const {
    if (!db) return false;
    // The low byte is the primary result code: SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff
    // is 8, SQLITE_READONLY. The code lives in the connection, so callers ask before they Close.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
  }

  // Opens an existing file without writing to it: as a reader beside other writers
  // when its directory takes lock files, else as an unchanging file.
  bool OpenReadOnly(const std::string& path) {
    // Open can arrive here with its own read-write connection still open.
    Close();
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // The parent of a bare file name is empty and means the current directory, hence ".".
    const bool locks = access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
    const std::string uri = "file:" + UriPath(path) + (locks ? "?mode=ro" : "?mode=ro&immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
      Log::Error("DeviceStorage: cannot read {}: {}", path, db ? sqlite3_errmsg(db) : "no database");
      return Fail();
    }
    sqlite3_busy_timeout(db, 2000);
    std::optional<int> onDisk = SchemaOnDisk();
    if (!onDisk) return Fail();
    // Version 0 is refused as well: no tables can be created through a read-only connection.
    if (*onDisk > kSchemaVersion || *onDisk == 0) {
      Log::Error("DeviceStorage: {} is read-only and holds no storage of schema {}", path, kSchemaVersion);
      return Fail();
    }
    readOnly = true;
    return LoadAll();
  }

  // A file name as a URI path: the characters that mean something in a URI are escaped.
  static std::string UriPath(const std::string& path) {
    // "a#1.db" becomes "a%231.db". Without this SQLite would take "#1.db" for a fragment and open
    // "a".
    std::string out;
    for (unsigned char c : path) {
      if (c == '%' || c == '?' || c == '#') {
        out += fmt::format("%{:02X}", c);
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }

  // Opens `path`, sets up crash safety and the tables, and reads every value.
  bool Open(const std::string& path, Access access) {
    if (access == Access::ReadOnly) return OpenReadOnly(path);
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      const bool refused = RefusedWrite();
      Log::Error("DeviceStorage: cannot open {}: {}", path, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
      Close();
      if (refused && path != ":memory:") return OpenReadOnly(path);
      return false;
    }
    // Waits up to two seconds for another connection's lock before a statement gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    // SQLite may open a write-protected file read-only and still return SQLITE_OK, so the
    // successful open does not prove that the file can be written.
    if (path != ":memory:" && sqlite3_db_readonly(db, "main") == 1) {
      Log::Notice(LogLevel::Warning, "DeviceStorage: {} cannot be written; it is read, and progress is not saved", path);
      return OpenReadOnly(path);
    }
    // Look before changing anything: a file that is no database, or one written
    // by a newer game, must stay exactly as it is.
    std::optional<int> onDisk = SchemaOnDisk();
    if (!onDisk) return Fail();
    if (*onDisk > kSchemaVersion) {
      Log::Error("DeviceStorage: {} has schema {} (newer than {}); left untouched", path, *onDisk, kSchemaVersion);
      return Fail();
    }
    // A Save is in the log when it returns and costs no wait on the disk.
    if (std::string why; !UseWriteAheadLog(db, path, why)) {
      if (RefusedWrite()) return FailOrReadOnly(path, *onDisk);
      Log::Error("DeviceStorage: {}", why);
      return Fail();
    }
    // IMMEDIATE takes the write lock at once, so a refusal shows here, before any table is
    // touched.
    if (!Exec("BEGIN IMMEDIATE")) return FailOrReadOnly(path, *onDisk);
    bool made = Exec("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
                Exec("CREATE TABLE IF NOT EXISTS entries(view TEXT NOT NULL, key TEXT NOT NULL, "
                     "type INTEGER NOT NULL, value TEXT NOT NULL, PRIMARY KEY(view, key)) WITHOUT ROWID");
    // The version is committed together with the tables, so a crash cannot leave a new file with
    // tables but no version.
    if (made && *onDisk == 0) {
      SqliteStatement put(db, "INSERT OR REPLACE INTO meta(name, value) VALUES('schema', ?1)");
      put.BindText(1, std::to_string(kSchemaVersion));
      made = put.Run();
    }
    if (!made) {
      Exec("ROLLBACK");
      return Fail();
    }
    if (!Exec("COMMIT")) return Fail();
    // Prepared after the tables exist, since SQLite resolves table and column names while
    // preparing.
    upsert = SqliteStatement(db, "INSERT OR REPLACE INTO entries(view, key, type, value) VALUES(?1, ?2, ?3, ?4)");
    remove = SqliteStatement(db, "DELETE FROM entries WHERE view = ?1 AND key = ?2");
    if (!upsert.IsValid() || !remove.IsValid()) return Fail();
    return LoadAll();
  }

  bool Fail() {
    Close();
    return false;
  }

  // A storage file that exists but refuses writes is still read.
  bool FailOrReadOnly(const std::string& path, int onDisk) {
    const bool refused = RefusedWrite();
    Close();
    // A file without a version is not retried, as OpenReadOnly would turn it down anyway.
    if (refused && onDisk > 0) {
      Log::Notice(LogLevel::Warning, "DeviceStorage: {} cannot be written; it is read, and progress is not saved", path);
      return OpenReadOnly(path);
    }
    return false;
  }

  // The schema version written in the file: 0 for a new file (no version yet),
  // none when the file cannot be read as a database at all.
  std::optional<int> SchemaOnDisk() {
    SqliteStatement tables(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
    if (!tables.StepRow()) {
      Log::Error("DeviceStorage: the file is not a readable database: {}", sqlite3_errmsg(db));
      return std::nullopt;
    }
    if (tables.ColumnInt(0) == 0) return 0;
    SqliteStatement get(db, "SELECT value FROM meta WHERE name = 'schema'");
    if (!get.StepRow()) return 0;
    std::string text = get.ColumnText(0);
    int version = 0;
    for (char c : text) {
      // Both "12a" and "1234567" end here, and the callers refuse the result as newer. The limit
      // is tested before multiplying, so `version` cannot overflow.
      if (c < '0' || c > '9' || version > 100000) return kSchemaVersion + 1;  // unreadable: treat as foreign
      version = version * 10 + (c - '0');
    }
    return version;
  }

  bool LoadAll() {
    SqliteStatement all(db, "SELECT view, key, type, value FROM entries");
    if (!all.IsValid()) return Fail();
    while (all.StepRow()) {
      int64_t tag = all.ColumnInt(2);
      std::string view = all.ColumnText(0), key = all.ColumnText(1);
      if (!KnownType(tag)) {
        Log::Warning("DeviceStorage: key \"{}\" of view {} has unknown type {}; skipped", key, view, tag);
        // The row stays on disk: it is not marked dirty, so Save leaves it alone unless the same
        // key is set or DeleteAll is called.
        continue;
      }
      values[view][key] = StoredValue{static_cast<StoredType>(tag), all.ColumnText(3)};
    }
    // StepRow returns false both at the end and on an error; only the code tells them apart. The
    // partial map is dropped so that half a file is not taken for the whole.
    if (all.LastCode() != SQLITE_DONE) {
      Log::Error("DeviceStorage: reading the values failed: {}", sqlite3_errmsg(db));
      values.clear();
      return Fail();
    }
    return true;
  }

  // Makes a usable in-memory database after the file failed.
  void OpenMemory() {
    // Drops what the failed open left behind. A failed read-only load can leave `readOnly` set,
    // which would make Save refuse the in-memory database.
    values.clear();
    readOnly = false;
    if (!Open(":memory:", Access::ReadWrite)) Log::Error("DeviceStorage: even the in-memory database failed; values are not kept");
  }

  bool WriteOne(const ViewKey& vk) {
    auto view = values.find(vk.first);
    const StoredValue* value = nullptr;
    if (view != values.end()) {
      auto it = view->second.find(vk.second);
      if (it != view->second.end()) value = &it->second;
    }
    // Decided by what is in memory at save time, not by the edits made: Set then Delete runs
    // `remove`, Delete then Set runs `upsert`.
    SqliteStatement& st = value ? upsert : remove;
    // SQLite refuses new bindings on a statement that was stepped and not reset.
    st.Reset();
    st.BindText(1, vk.first);
    st.BindText(2, vk.second);
    if (value) {
      st.BindInt(3, static_cast<int>(value->type));
      st.BindText(4, value->text);
    }
    bool ok = st.Run();
    st.Reset();
    return ok;
  }
};

// `persistent` is set only on this path. After the fallback Save can still succeed, into memory,
// so IsPersistent is what tells the caller that values will be gone next session.
DeviceStorage::DeviceStorage(const std::string& path_, Access access) : impl(std::make_unique<Impl>()), path(path_) {
  if (impl->Open(path, access)) {
    impl->persistent = path != ":memory:" && !impl->readOnly;
    return;
  }
  Log::Error("DeviceStorage: {} is not usable; values are kept in memory only this session", path);
  impl->OpenMemory();
}

DeviceStorage::~DeviceStorage() {
  if (currentStorage == this) currentStorage = nullptr;
}

// Returns a copy made under the lock, so a later Set from another thread cannot change it.
std::optional<StoredValue> DeviceStorage::Get(const std::string& view, const std::string& key) const {
  std::lock_guard lock(impl->mutex);
  auto v = impl->values.find(view);
  if (v == impl->values.end()) return std::nullopt;
  auto it = v->second.find(key);
  if (it == v->second.end()) return std::nullopt;
  return it->second;
}

void DeviceStorage::Set(const std::string& view, const std::string& key, StoredValue value) {
  std::lock_guard lock(impl->mutex);
  impl->values[view][key] = std::move(value);
  // Marked even when the new value equals the old one.
  impl->dirty.insert({view, key});
}

bool DeviceStorage::Has(const std::string& view, const std::string& key) const { return Get(view, key).has_value(); }

void DeviceStorage::Delete(const std::string& view, const std::string& key) {
  std::lock_guard lock(impl->mutex);
  auto v = impl->values.find(view);
  // A key that is not in memory leaves no mark, so Save gets no work from it.
  if (v == impl->values.end() || v->second.erase(key) == 0) return;
  impl->dirty.insert({view, key});
}

void DeviceStorage::DeleteAll() {
  std::lock_guard lock(impl->mutex);
  impl->values.clear();
  // Emptying the table covers the older marks. A Set after this adds a new mark, which Save writes
  // after the table has been emptied.
  impl->dirty.clear();
  impl->clearAll = true;
}

bool DeviceStorage::Save() {
  std::lock_guard lock(impl->mutex);
  // Comes before the checks below, so a Save with nothing pending succeeds even on a read-only
  // file.
  if (!impl->clearAll && impl->dirty.empty()) return true;
  if (!impl->db) {
    Log::Error("DeviceStorage: no database; {} changes not saved", impl->dirty.size());
    return false;
  }
  if (impl->readOnly) {
    // Said once at error; the game saves often, and every later refusal is the same.
    const LogLevel level = impl->toldReadOnly ? LogLevel::Debug : LogLevel::Error;
    impl->toldReadOnly = true;
    Log::Write(level, fmt::format("DeviceStorage: {} is read-only; {} changes not saved", path, impl->dirty.size()),
               level == LogLevel::Error);
    return false;
  }
  bool ok = impl->Exec("BEGIN IMMEDIATE");
  if (!ok) return false;
  // Must precede the writes: after DeleteAll and one Set, the table is emptied and then gets that
  // one row; the other way round the row would be lost.
  if (impl->clearAll) ok = impl->Exec("DELETE FROM entries");
  for (auto it = impl->dirty.begin(); ok && it != impl->dirty.end(); ++it) {
    ok = impl->WriteOne(*it);
    if (!ok) Log::Error("DeviceStorage: writing \"{}\" failed: {}", it->second, sqlite3_errmsg(impl->db));
  }
  if (ok) ok = impl->Exec("COMMIT");
  // A failed COMMIT can leave the transaction open, so it needs the ROLLBACK too; otherwise the
  // next BEGIN would fail.
  if (!ok) {
    // Nothing of this save reached the disk; keep it all pending for the next one.
    impl->Exec("ROLLBACK");
    Log::Error("DeviceStorage: save of {} changes failed; kept for the next save", impl->dirty.size());
    return false;
  }
  impl->dirty.clear();
  impl->clearAll = false;
  return true;
}

bool DeviceStorage::HasPendingChanges() const {
  std::lock_guard lock(impl->mutex);
  return impl->clearAll || !impl->dirty.empty();
}

// Counts what is in memory, unsaved edits included.
size_t DeviceStorage::Count(const std::string& view) const {
  std::lock_guard lock(impl->mutex);
  auto v = impl->values.find(view);
  return v == impl->values.end() ? 0 : v->second.size();
}

// Read without the mutex, because the constructor settles both flags and nothing changes them
// later.
bool DeviceStorage::IsPersistent() const { return impl->persistent; }
bool DeviceStorage::IsReadOnly() const { return impl->readOnly; }

DeviceStorage* DeviceStorage::Current() { return currentStorage; }

void DeviceStorage::SetCurrent(DeviceStorage* storage) { currentStorage = storage; }

DeviceStorage& DeviceStorage::Active() {
  if (currentStorage) return *currentStorage;
  auto& fallback = DefaultStorage();
  if (!fallback) fallback = std::make_unique<DeviceStorage>(":memory:");
  return *fallback;
}

// References obtained earlier from Active to the fallback storage are invalid after this; the next
// Active with no current storage makes an empty one.
void DeviceStorage::ResetDefault() { DefaultStorage().reset(); }

ScopedDeviceStorage::ScopedDeviceStorage(const std::string& path)
    : storage(std::make_unique<DeviceStorage>(path)), previous(DeviceStorage::Current()) {
  DeviceStorage::SetCurrent(storage.get());
}

// The body runs before the members are destroyed, so the pointer leaves `storage` while that is
// still alive. Nested scopes must end in reverse order for each to restore the right one.
ScopedDeviceStorage::~ScopedDeviceStorage() {
  DeviceStorage::SetCurrent(previous);
}
