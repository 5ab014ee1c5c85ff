#pragma once
// The local backend's tables in one SQLite file (or in memory): accounts and
// their login links, user data, title data, statistics per version, virtual
// currency and player files. Every statement binds its values; every write of
// several rows is one transaction. Thread-safe (the file server reads files
// from its own thread).

#include "platform/backend.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

class BackendDatabase {
 public:
  struct Account {
    std::string playerId;
    std::string username;        // "" = none
    std::string passwordRecord;  // PasswordHash record; "" = no password login
    std::string displayName;     // "" = none yet
    std::string entityId;
    int64_t created = 0;
  };
  struct BoardRow {
    std::string playerId;
    std::string displayName;
    int32_t value = 0;
  };
  struct StoredFile {
    std::string name;
    int64_t size = 0;
    int64_t modified = 0;
  };

  // Opens (creating when missing) the file at `path`; ":memory:" keeps it in memory.
  explicit BackendDatabase(const std::string& path);
  ~BackendDatabase();
  BackendDatabase(const BackendDatabase&) = delete;
  BackendDatabase& operator=(const BackendDatabase&) = delete;
  bool IsOpen() const { return db != nullptr; }

  // --- accounts ---
  std::optional<Account> AccountById(const std::string& playerId);
  std::optional<Account> AccountByUsername(const std::string& username);
  std::optional<Account> AccountByEntity(const std::string& entityId);
  // `kind` names the login road ("auth", "custom"); `externalId` is its id.
  std::optional<Account> AccountByLink(const std::string& kind, const std::string& externalId);
  bool CreateAccount(const Account& account, const std::string& linkKind, const std::string& externalId);
  // True when another account already holds `name` (letter case ignored).
  bool DisplayNameTaken(const std::string& name, const std::string& exceptPlayerId);
  bool SetDisplayName(const std::string& playerId, const std::string& name);

  // --- user data and title data ---
  bool WriteUserData(const std::string& playerId, const std::map<std::string, std::string>& entries,
                     const std::set<std::string>& publicKeys, int64_t now);
  UserDataMap ReadUserData(const std::string& playerId, const std::vector<std::string>& keys, bool publicOnly);
  std::map<std::string, std::string> ReadTitleData(const std::vector<std::string>& keys);
  bool WriteTitleData(const std::string& key, const std::string& value);

  // --- statistics ---
  int CurrentVersion(const std::string& statistic);
  std::optional<int64_t> NextReset(const std::string& statistic);
  bool SetVersion(const std::string& statistic, int version, std::optional<int64_t> nextReset);
  std::vector<std::string> StatisticNames();
  // Into each statistic's current version, or into `atVersion` (a seeded past season).
  bool WriteStatistics(const std::string& playerId, const std::vector<StatisticUpdate>& updates,
                       std::optional<int> atVersion = std::nullopt);
  int AccountCount();
  std::vector<StatisticValue> ReadStatistics(const std::string& playerId, const std::vector<std::string>& names);
  // The board of one version, best first; equal values keep the order in which they were reached.
  std::vector<BoardRow> Board(const std::string& statistic, int version);

  // --- virtual currency ---
  int Balance(const std::string& playerId, const std::string& currency);
  std::map<std::string, int> Balances(const std::string& playerId);
  bool SetBalance(const std::string& playerId, const std::string& currency, int amount);

  // --- player files ---
  std::vector<StoredFile> ListFiles(const std::string& entityId);
  std::optional<std::string> ReadFile(const std::string& entityId, const std::string& name);
  bool WriteFile(const std::string& entityId, const std::string& name, const std::string& bytes, int64_t now);
  bool DeleteFiles(const std::string& entityId, const std::vector<std::string>& names);
  int FileVersion(const std::string& entityId);

 private:
  bool Exec(const char* sql);
  std::optional<Account> AccountWhere(const char* sql, const std::string& a, const std::string& b = "");

  std::recursive_mutex mutex;
  sqlite3* db = nullptr;
};
