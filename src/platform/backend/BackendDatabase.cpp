/*
 * Stores and queries the backend's records through one SQLite connection. A typical call locks the
 * mutex, builds a Statement, binds its values, steps it and copies the columns into plain structs,
 * so results outlive the statement; writes that belong together sit inside a Transaction. The
 * constructor leaves either an open connection with all tables made or a null db, and with a null
 * db reads come back empty and writes return false. Statistics depend on two tables:
 * statistic_versions says which version is current, and statistics keeps the values of each
 * version side by side.
 */
#include "platform/backend/BackendDatabase.h"

#include "platform/log.h"
#include "platform/storage/SqliteJournal.h"

#include <sqlite3.h>

#include <algorithm>

namespace {
// One prepared statement with bound values; finalized when it goes out of scope.
class Statement {
 public:
  // With a null db or SQL that does not compile, stmt stays null; binds then do nothing, Step
  // returns false and Run reports failure, so callers need no check of their own before binding.
  Statement(sqlite3* db, const char* sql) : db(db) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      Log::Error("Backend database: cannot prepare statement: {}", sqlite3_errmsg(db));
      stmt = nullptr;
    }
  }
  // Finalizing a null statement is a no-op, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt != nullptr; }
  Statement& Bind(int i, const std::string& text) {
    // Parameter numbers start at 1, column numbers in the readers below at 0. SQLITE_TRANSIENT
    // makes SQLite copy the bytes during the call, so a temporary such as the result of Lower may
    // be gone before the statement runs. An empty string is bound as '' and not as NULL; use
    // BindNull for that.
    if (stmt) sqlite3_bind_text(stmt, i, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int i, const std::string& bytes) {
    // A std::string's data pointer is not null even when it is empty, so an empty file is stored
    // as a zero-length blob and satisfies the NOT NULL column.
    if (stmt) sqlite3_bind_blob(stmt, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (stmt) sqlite3_bind_int64(stmt, i, v);
    return *this;
  }
  Statement& BindNull(int i) {
    if (stmt) sqlite3_bind_null(stmt, i);
    return *this;
  }
  // True while a row is available.
  bool Step() {
    // False means either the end of the rows or an error; only the failed flag tells them apart.
    if (!stmt) return false;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
      failed = true;
      Log::Error("Backend database: statement failed: {}", sqlite3_errmsg(db));
    }
    return false;
  }
  // Runs a statement without rows; false when it failed.
  bool Run() {
    // The row result is ignored: success means that the statement was prepared and stepping it
    // raised no error, even if it changed no rows.
    Step();
    return stmt && !failed;
  }
  std::string Text(int col) const {
    // The column readers are valid only after Step returned true, and they must copy, because
    // SQLite may release the buffer at the next step or finalize. The text is fetched before its
    // length so that the byte count belongs to the converted value. NULL becomes an empty string.
    const unsigned char* t = sqlite3_column_text(stmt, col);
    int n = sqlite3_column_bytes(stmt, col);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(n)) : std::string();
  }
  std::string Blob(int col) const {
    // SQLite returns a null pointer for a zero-length blob too, so empty and NULL both come out as
    // an empty string.
    const void* b = sqlite3_column_blob(stmt, col);
    int n = sqlite3_column_bytes(stmt, col);
    return b ? std::string(static_cast<const char*>(b), size_t(n)) : std::string();
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt, col); }
  bool IsNull(int col) const { return sqlite3_column_type(stmt, col) == SQLITE_NULL; }

 private:
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
  bool failed = false;
};

// BEGIN ... COMMIT, rolled back unless Commit was reached.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so a busy database shows up here and not halfway
  // through the writes. SQLite does not nest BEGIN, so two of these cannot be open on the
  // connection at once; the class mutex keeps threads from overlapping.
  explicit Transaction(sqlite3* db) : db(db) { ok = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
  ~Transaction() {
    // Also runs after a failed COMMIT, since done is then still false. An early return from a
    // method is therefore enough to undo what its transaction wrote.
    if (ok && !done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  bool Commit() {
    if (!ok) return false;
    done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return done;
  }
  bool Began() const { return ok; }

 private:
  sqlite3* db;
  bool ok = false;
  bool done = false;
};

constexpr int kSchemaVersion = 1;

// IF NOT EXISTS leaves a table that is already there untouched, so a column changed in this text
// does not reach a file created earlier. The display_key column holds the lower-case display name,
// which makes its UNIQUE rule ignore letter case while display_name keeps the spelling.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  player_id TEXT PRIMARY KEY, username TEXT UNIQUE, password TEXT NOT NULL DEFAULT '',
  display_name TEXT, display_key TEXT UNIQUE, entity_id TEXT UNIQUE NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS links (
  kind TEXT NOT NULL, external_id TEXT NOT NULL, player_id TEXT NOT NULL, PRIMARY KEY (kind, external_id));
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, public INTEGER NOT NULL,
  updated INTEGER NOT NULL, PRIMARY KEY (player_id, key));
CREATE TABLE IF NOT EXISTS title_data (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS statistic_versions (
  name TEXT PRIMARY KEY, version INTEGER NOT NULL, next_reset INTEGER);
CREATE TABLE IF NOT EXISTS statistics (
  player_id TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL, value INTEGER NOT NULL,
  seq INTEGER NOT NULL, PRIMARY KEY (player_id, name, version));
CREATE TABLE IF NOT EXISTS currency (
  player_id TEXT NOT NULL, code TEXT NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY (player_id, code));
CREATE TABLE IF NOT EXISTS files (
  entity_id TEXT NOT NULL, name TEXT NOT NULL, bytes BLOB NOT NULL, size INTEGER NOT NULL,
  modified INTEGER NOT NULL, PRIMARY KEY (entity_id, name));
CREATE TABLE IF NOT EXISTS file_versions (entity_id TEXT PRIMARY KEY, version INTEGER NOT NULL);
)";

// Bytes go through unsigned char because tolower is undefined for negative values, which plain
// char can give for bytes above 127. Names are stored and looked up through this same function, so
// a change to it would stop matching the keys already saved.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}
}  // namespace

BackendDatabase::BackendDatabase(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    Log::Error("Backend database: cannot open '{}': {}", path, db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite can hand back a connection even when opening fails, and it still has to be closed;
    // closing a null one does nothing.
    sqlite3_close(db);
    db = nullptr;
    return;
  }
  // Waits up to 2000 ms for a lock held by another connection before giving up. It is set first so
  // that the steps below wait as well.
  sqlite3_busy_timeout(db, 2000);
  // As the device storage: a commit survives a killed process without a wait on the disk.
  if (std::string why; !UseWriteAheadLog(db, path, why)) Log::Warning("Backend database: {}", why);
  // Every table and the schema mark in one transaction: one commit, not one per table.
  bool made = Exec("BEGIN IMMEDIATE") && Exec(kSchema);
  if (made) {
    {
      // OR IGNORE keeps the mark of an existing file. The inner block finalizes the statement
      // before COMMIT runs.
      Statement s(db, "INSERT OR IGNORE INTO meta(key, value) VALUES ('schema', ?)");
      s.Bind(1, std::to_string(kSchemaVersion)).Run();
    }
    made = Exec("COMMIT");
  }
  if (!made) {
    // If BEGIN itself failed there is nothing to roll back and SQLite just returns an error, which
    // is ignored. Setting db to null is what makes IsOpen false.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
    return;
  }
}

// sqlite3_close refuses while statements are unfinalized; here they are all locals of the methods,
// so none is left by now.
BackendDatabase::~BackendDatabase() { sqlite3_close(db); }

// Takes no lock, as it is called only from the constructor. The message is allocated by SQLite and
// has to go back through sqlite3_free.
bool BackendDatabase::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    Log::Error("Backend database: {}", error ? error : "statement failed");
    sqlite3_free(error);
    return false;
  }
  return true;
}

// Shared by the account lookups: runs a query that selects ACCOUNT_COLUMNS and returns its first
// row, or nullopt when there is none.
std::optional<BackendDatabase::Account> BackendDatabase::AccountWhere(const char* sql, const std::string& a,
                                                                      const std::string& b) {
  std::lock_guard lock(mutex);
  Statement s(db, sql);
  s.Bind(1, a);
  // An empty b means that the query has a single placeholder. If a query with two were given an
  // empty b, the second would stay NULL and match nothing.
  if (!b.empty()) s.Bind(2, b);
  if (!s.Step()) return std::nullopt;
  Account acc;
  // The indexes follow the order of ACCOUNT_COLUMNS, so the two must change together. A NULL
  // username or display name arrives as an empty string.
  acc.playerId = s.Text(0);
  acc.username = s.Text(1);
  acc.passwordRecord = s.Text(2);
  acc.displayName = s.Text(3);
  acc.entityId = s.Text(4);
  acc.created = s.Int(5);
  return acc;
}

// A macro so that the compiler can join it with the neighbouring string literals; queries using it
// must give the accounts table the alias a.
#define ACCOUNT_COLUMNS "a.player_id, a.username, a.password, a.display_name, a.entity_id, a.created"

std::optional<BackendDatabase::Account> BackendDatabase::AccountById(const std::string& playerId) {
  return AccountWhere("SELECT " ACCOUNT_COLUMNS " FROM accounts a WHERE a.player_id = ?", playerId);
}
std::optional<BackendDatabase::Account> BackendDatabase::AccountByUsername(const std::string& username) {
  return AccountWhere("SELECT " ACCOUNT_COLUMNS " FROM accounts a WHERE a.username = ?", username);
}
std::optional<BackendDatabase::Account> BackendDatabase::AccountByEntity(const std::string& entityId) {
  return AccountWhere("SELECT " ACCOUNT_COLUMNS " FROM accounts a WHERE a.entity_id = ?", entityId);
}
std::optional<BackendDatabase::Account> BackendDatabase::AccountByLink(const std::string& kind,
                                                                       const std::string& externalId) {
  if (externalId.empty()) return std::nullopt;
  return AccountWhere("SELECT " ACCOUNT_COLUMNS
                      " FROM accounts a JOIN links l ON l.player_id = a.player_id"
                      " WHERE l.kind = ? AND l.external_id = ?",
                      kind, externalId);
}

bool BackendDatabase::CreateAccount(const Account& account, const std::string& linkKind,
                                    const std::string& externalId) {
  std::lock_guard lock(mutex);
  Transaction tx(db);
  Statement s(db,
              "INSERT INTO accounts(player_id, username, password, display_name, display_key, entity_id, created)"
              " VALUES (?, ?, ?, ?, ?, ?, ?)");
  s.Bind(1, account.playerId);
  // Missing names are stored as NULL because UNIQUE lets many rows hold NULL but only one hold ''.
  // With '', the second account without a username would be refused.
  if (account.username.empty()) s.BindNull(2); else s.Bind(2, account.username);
  s.Bind(3, account.passwordRecord);
  if (account.displayName.empty()) s.BindNull(4).BindNull(5);
  else s.Bind(4, account.displayName).Bind(5, Lower(account.displayName));
  s.Bind(6, account.entityId).Bind(7, account.created);
  // A player id, username, entity id or lower-cased display name that is already in use breaks a
  // UNIQUE rule and ends here with false.
  if (!s.Run()) return false;
  // An empty linkKind creates an account without a login link. A (kind, external id) pair that
  // already belongs to an account fails this insert after the account row was written, which is
  // why both share one transaction.
  if (!linkKind.empty()) {
    Statement l(db, "INSERT INTO links(kind, external_id, player_id) VALUES (?, ?, ?)");
    l.Bind(1, linkKind).Bind(2, externalId).Bind(3, account.playerId);
    if (!l.Run()) return false;
  }
  return tx.Commit();
}

bool BackendDatabase::DisplayNameTaken(const std::string& name, const std::string& exceptPlayerId) {
  std::lock_guard lock(mutex);
  // Leaving out the player's own row lets them change only the letter case of their name: if p1
  // holds "Anna", then "ANNA" is taken for p2 but free for p1. Accounts without a name have a NULL
  // key and match nothing.
  Statement s(db, "SELECT 1 FROM accounts WHERE display_key = ? AND player_id <> ?");
  s.Bind(1, Lower(name)).Bind(2, exceptPlayerId);
  return s.Step();
}

bool BackendDatabase::SetDisplayName(const std::string& playerId, const std::string& name) {
  std::lock_guard lock(mutex);
  // Both columns change in one statement so that the key cannot drift from the name. The UNIQUE
  // key still refuses a name that another account took after a DisplayNameTaken check. An unknown
  // playerId updates no row and still returns true.
  Statement s(db, "UPDATE accounts SET display_name = ?, display_key = ? WHERE player_id = ?");
  s.Bind(1, name).Bind(2, Lower(name)).Bind(3, playerId);
  return s.Run();
}

bool BackendDatabase::WriteUserData(const std::string& playerId, const std::map<std::string, std::string>& entries,
                                    const std::set<std::string>& publicKeys, int64_t now) {
  std::lock_guard lock(mutex);
  Transaction tx(db);
  if (!tx.Began()) return false;
  for (const auto& [key, value] : entries) {
    // REPLACE rewrites the whole row, including the public flag: a key that was public turns
    // private when it is written again without being listed in publicKeys.
    Statement s(db, "INSERT OR REPLACE INTO user_data(player_id, key, value, public, updated) VALUES (?, ?, ?, ?, ?)");
    s.Bind(1, playerId).Bind(2, key).Bind(3, value).Bind(4, int64_t(publicKeys.count(key) ? 1 : 0)).Bind(5, now);
    if (!s.Run()) return false;
  }
  return tx.Commit();
}

UserDataMap BackendDatabase::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                          bool publicOnly) {
  std::lock_guard lock(mutex);
  UserDataMap out;
  Statement s(db, "SELECT key, value, public, updated FROM user_data WHERE player_id = ?");
  s.Bind(1, playerId);
  while (s.Step()) {
    bool isPublic = s.Int(2) != 0;
    // A private key is left out just as a missing one is, so the caller cannot tell the two apart.
    if (publicOnly && !isPublic) continue;
    std::string key = s.Text(0);
    // An empty key list means no filter, so everything is returned.
    if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    out[key] = UserDataRecord{s.Text(1), s.Int(3), isPublic};
  }
  return out;
}

std::map<std::string, std::string> BackendDatabase::ReadTitleData(const std::vector<std::string>& keys) {
  std::lock_guard lock(mutex);
  std::map<std::string, std::string> out;
  Statement s(db, "SELECT key, value FROM title_data");
  while (s.Step()) {
    std::string key = s.Text(0);
    if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
    out[key] = s.Text(1);
  }
  return out;
}

bool BackendDatabase::WriteTitleData(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex);
  Statement s(db, "INSERT OR REPLACE INTO title_data(key, value) VALUES (?, ?)");
  s.Bind(1, key).Bind(2, value);
  return s.Run();
}

// A statistic without a row counts as version 0, so that is the version its first write goes to.
int BackendDatabase::CurrentVersion(const std::string& statistic) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT version FROM statistic_versions WHERE name = ?");
  s.Bind(1, statistic);
  return s.Step() ? int(s.Int(0)) : 0;
}

std::optional<int64_t> BackendDatabase::NextReset(const std::string& statistic) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT next_reset FROM statistic_versions WHERE name = ?");
  s.Bind(1, statistic);
  // An unknown statistic and one without a planned reset both give nullopt.
  if (!s.Step() || s.IsNull(0)) return std::nullopt;
  return s.Int(0);
}

bool BackendDatabase::SetVersion(const std::string& statistic, int version, std::optional<int64_t> nextReset) {
  std::lock_guard lock(mutex);
  // Replaces version and reset time together, so leaving out nextReset clears the stored one.
  // Values of earlier versions stay: after a move from 2 to 3, ReadStatistics shows nothing for a
  // player until a write at 3, while Board for version 2 still lists the old values.
  Statement s(db, "INSERT OR REPLACE INTO statistic_versions(name, version, next_reset) VALUES (?, ?, ?)");
  s.Bind(1, statistic).Bind(2, int64_t(version));
  if (nextReset) s.Bind(3, *nextReset); else s.BindNull(3);
  return s.Run();
}

int BackendDatabase::AccountCount() {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT COUNT(*) FROM accounts");
  return s.Step() ? int(s.Int(0)) : 0;
}

std::vector<std::string> BackendDatabase::StatisticNames() {
  std::lock_guard lock(mutex);
  std::vector<std::string> out;
  // UNION drops duplicates and also brings in statistics that have a version but no values yet.
  Statement s(db, "SELECT name FROM statistic_versions UNION SELECT DISTINCT name FROM statistics ORDER BY 1");
  while (s.Step()) out.push_back(s.Text(0));
  return out;
}

bool BackendDatabase::WriteStatistics(const std::string& playerId, const std::vector<StatisticUpdate>& updates,
                                      std::optional<int> atVersion) {
  std::lock_guard lock(mutex);
  Transaction tx(db);
  if (!tx.Began()) return false;
  for (const auto& u : updates) {
    // CurrentVersion locks the mutex that is already held here, which works only because it is
    // recursive.
    int version = atVersion ? *atVersion : CurrentVersion(u.name);
    {
      // Registers a statistic on its first write, since ReadStatistics joins with this table and
      // would otherwise skip it. An existing row keeps its version; for a new one, atVersion 2
      // makes 2 the current version.
      Statement known(db, "INSERT OR IGNORE INTO statistic_versions(name, version, next_reset) VALUES (?, ?, NULL)");
      known.Bind(1, u.name).Bind(2, int64_t(version));
      if (!known.Run()) return false;
    }
    Statement old(db, "SELECT value FROM statistics WHERE player_id = ? AND name = ? AND version = ?");
    old.Bind(1, playerId).Bind(2, u.name).Bind(3, int64_t(version));
    bool had = old.Step();
    if (had && old.Int(0) == u.value) continue;  // same value: keeps its place among equals
    int64_t seq = 1;
    {
      // Numbers run across all statistics, as only their relative order matters; COALESCE gives 1
      // for an empty table. If A reaches 50 at seq 3 and B at seq 7, A ranks first. If A then goes
      // to 60 (seq 8) and back to 50 (seq 9), A ranks behind B.
      Statement next(db, "SELECT COALESCE(MAX(seq), 0) + 1 FROM statistics");
      if (next.Step()) seq = next.Int(0);
    }
    // The new value replaces the old one even when it is lower; no maximum is kept. If a name
    // occurs twice in updates, the last one stands.
    Statement w(db, "INSERT OR REPLACE INTO statistics(player_id, name, version, value, seq) VALUES (?, ?, ?, ?, ?)");
    w.Bind(1, playerId).Bind(2, u.name).Bind(3, int64_t(version)).Bind(4, int64_t(u.value)).Bind(5, seq);
    if (!w.Run()) return false;
  }
  return tx.Commit();
}

std::vector<StatisticValue> BackendDatabase::ReadStatistics(const std::string& playerId,
                                                            const std::vector<std::string>& names) {
  std::lock_guard lock(mutex);
  std::vector<StatisticValue> out;
  // The join on both name and version keeps only values of the current version.
  Statement s(db,
              "SELECT s.name, s.value, s.version FROM statistics s"
              " JOIN statistic_versions v ON v.name = s.name AND v.version = s.version"
              " WHERE s.player_id = ? ORDER BY s.name");
  s.Bind(1, playerId);
  while (s.Step()) {
    StatisticValue v{s.Text(0), int32_t(s.Int(1)), int(s.Int(2))};
    if (!names.empty() && std::find(names.begin(), names.end(), v.name) == names.end()) continue;
    out.push_back(v);
  }
  return out;
}

std::vector<BackendDatabase::BoardRow> BackendDatabase::Board(const std::string& statistic, int version) {
  std::lock_guard lock(mutex);
  std::vector<BoardRow> out;
  // The LEFT JOIN keeps players without a display name or an account row, with an empty name. Seq
  // is assigned anew on every changed value, so the lower one got there earlier; player_id settles
  // whatever is still equal.
  Statement s(db,
              "SELECT s.player_id, COALESCE(a.display_name, ''), s.value FROM statistics s"
              " LEFT JOIN accounts a ON a.player_id = s.player_id"
              " WHERE s.name = ? AND s.version = ? ORDER BY s.value DESC, s.seq ASC, s.player_id ASC");
  s.Bind(1, statistic).Bind(2, int64_t(version));
  while (s.Step()) out.push_back({s.Text(0), s.Text(1), int32_t(s.Int(2))});
  return out;
}

int BackendDatabase::Balance(const std::string& playerId, const std::string& currency) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT amount FROM currency WHERE player_id = ? AND code = ?");
  s.Bind(1, playerId).Bind(2, currency);
  // A player without a row for this currency has a balance of 0.
  return s.Step() ? int(s.Int(0)) : 0;
}

std::map<std::string, int> BackendDatabase::Balances(const std::string& playerId) {
  std::lock_guard lock(mutex);
  std::map<std::string, int> out;
  Statement s(db, "SELECT code, amount FROM currency WHERE player_id = ?");
  s.Bind(1, playerId);
  while (s.Step()) out[s.Text(0)] = int(s.Int(1));
  return out;
}

bool BackendDatabase::SetBalance(const std::string& playerId, const std::string& currency, int amount) {
  std::lock_guard lock(mutex);
  // Stores amount as the new total, not as a change. The lock is released between a Balance call
  // and this one, so callers that read, add and set must keep others out themselves.
  Statement s(db, "INSERT OR REPLACE INTO currency(player_id, code, amount) VALUES (?, ?, ?)");
  s.Bind(1, playerId).Bind(2, currency).Bind(3, int64_t(amount));
  return s.Run();
}

std::vector<BackendDatabase::StoredFile> BackendDatabase::ListFiles(const std::string& entityId) {
  std::lock_guard lock(mutex);
  std::vector<StoredFile> out;
  // Uses the stored size, so listing does not load the file contents.
  Statement s(db, "SELECT name, size, modified FROM files WHERE entity_id = ? ORDER BY name");
  s.Bind(1, entityId);
  while (s.Step()) out.push_back({s.Text(0), s.Int(1), s.Int(2)});
  return out;
}

std::optional<std::string> BackendDatabase::ReadFile(const std::string& entityId, const std::string& name) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT bytes FROM files WHERE entity_id = ? AND name = ?");
  s.Bind(1, entityId).Bind(2, name);
  // nullopt means that there is no such file; an existing empty file gives an empty string.
  if (!s.Step()) return std::nullopt;
  return s.Blob(0);
}

bool BackendDatabase::WriteFile(const std::string& entityId, const std::string& name, const std::string& bytes,
                                int64_t now) {
  std::lock_guard lock(mutex);
  Transaction tx(db);
  Statement s(db, "INSERT OR REPLACE INTO files(entity_id, name, bytes, size, modified) VALUES (?, ?, ?, ?, ?)");
  s.Bind(1, entityId).Bind(2, name).BindBlob(3, bytes).Bind(4, int64_t(bytes.size())).Bind(5, now);
  if (!s.Run()) return false;
  // Counts changes per entity: the first one inserts 1, the next makes it 2. It shares the
  // transaction with the file row, so that a reader of FileVersion sees the new number together
  // with the new contents.
  Statement v(db,
              "INSERT INTO file_versions(entity_id, version) VALUES (?, 1)"
              " ON CONFLICT(entity_id) DO UPDATE SET version = version + 1");
  v.Bind(1, entityId);
  if (!v.Run()) return false;
  return tx.Commit();
}

bool BackendDatabase::DeleteFiles(const std::string& entityId, const std::vector<std::string>& names) {
  std::lock_guard lock(mutex);
  Transaction tx(db);
  for (const auto& n : names) {
    // A name that does not exist deletes nothing and is not an error.
    Statement s(db, "DELETE FROM files WHERE entity_id = ? AND name = ?");
    s.Bind(1, entityId).Bind(2, n);
    if (!s.Run()) return false;
  }
  // One call raises the version by one however many names it was given, even for an empty list.
  Statement v(db,
              "INSERT INTO file_versions(entity_id, version) VALUES (?, 1)"
              " ON CONFLICT(entity_id) DO UPDATE SET version = version + 1");
  v.Bind(1, entityId);
  if (!v.Run()) return false;
  return tx.Commit();
}

int BackendDatabase::FileVersion(const std::string& entityId) {
  std::lock_guard lock(mutex);
  Statement s(db, "SELECT version FROM file_versions WHERE entity_id = ?");
  s.Bind(1, entityId);
  // 0 stands for an entity whose files were never written or deleted.
  return s.Step() ? int(s.Int(0)) : 0;
}
