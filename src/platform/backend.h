#pragma once
// The game's backend: player accounts (platform auth code, custom id, user name
// and password, registration, display name), per-player user data, title data,
// the combined info of a player, statistics with versions (seasons) and their
// leaderboards, virtual currency, and player files whose bytes move by plain
// HTTP. Every call answers later through exactly one of its two callbacks, on
// the main thread inside the frame loop (MainThread::Pump), never inline.
//
// Game code calls Backend::Get(); the host installs the implementation (the
// local stand-in, backend/LocalBackend.h, by default).

#include "platform/service_script.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Error codes of the backend's answers. The numbers appear in logs and scripts.
enum class BackendErrorCode : int {
  Unknown = 1,
  ConnectionError = 2,  // the backend cannot be reached at all
  InvalidParams = 1000,
  AccountNotFound = 1001,
  NotLoggedIn = 1002,
  InvalidUsernameOrPassword = 1003,
  UsernameNotAvailable = 1004,
  NameNotAvailable = 1005,
  InsufficientFunds = 1006,
  InvalidTitleId = 1007,
  NotAuthorized = 1008,
  InvalidAuthCode = 1009,
  FileNotFound = 1010,
  FileTooLarge = 1011,
  NoPendingUpload = 1012,
  ServiceUnavailable = 1123,
  EntityFileOperationPending = 1350,  // another file operation of the entity is still open
};

// The code's name as logs show it ("ServiceUnavailable").
std::string_view BackendErrorName(int code);

// The errors the backend answers, with the exact texts callers branch on.
namespace BackendErrors {
ServiceError UserNotFound();              // "User not found"
ServiceError InvalidUsernameOrPassword(); // "Invalid username or password"
ServiceError NameNotAvailable();          // "Name not available"
ServiceError UsernameNotAvailable();      // "Username not available"
ServiceError InsufficientFunds();         // "Insufficient funds"
ServiceError CannotResolveHost();         // "Cannot resolve destination host"
ServiceError ServiceUnavailable();        // "Service Unavailable", code ServiceUnavailable
ServiceError InvalidParams(std::string details);  // "Invalid input parameters"
ServiceError NotLoggedIn();               // "Must be logged in to call this method"
ServiceError InvalidTitleId();            // "Invalid title id"
ServiceError NotAuthorized();             // "Not authorized"
ServiceError InvalidAuthCode();           // "Invalid auth code"
ServiceError FileNotFound();              // "File not found"
ServiceError FileTooLarge();              // "File too large"
ServiceError NoPendingUpload();           // "No pending upload"
ServiceError FileOperationPending();      // code 1350
}  // namespace BackendErrors

// --- data of the answers ---

struct EntityKey {
  std::string id;
  std::string type;  // "title_player_account" for a player's own entity
};

struct UserDataRecord {
  std::string value;
  int64_t lastUpdated = 0;  // Unix seconds (UTC)
  bool isPublic = false;    // other players may read it
};
using UserDataMap = std::map<std::string, UserDataRecord>;

struct StatisticValue {
  std::string name;
  int32_t value = 0;
  int version = 0;
};

struct StatisticUpdate {
  std::string name;
  int32_t value = 0;
};

struct AccountInfo {
  std::string playerId;
  std::string username;     // empty for accounts without a user name, and for other players
  std::string displayName;  // the title display name; empty until one is set
  int64_t created = 0;      // Unix seconds (UTC)
  EntityKey entity;         // the title-player entity (player files)
};

// What a login or a combined-info request asks to get back.
struct CombinedInfoRequest {
  bool accountInfo = true;
  bool userData = true;
  bool readOnlyData = false;
  bool titleData = false;
  bool statistics = false;
  bool virtualCurrency = false;
  bool inventory = false;
  bool profile = false;
  std::vector<std::string> userDataKeys;   // empty: every key
  std::vector<std::string> titleDataKeys;  // empty: every key
};

struct CombinedInfo {
  AccountInfo account;
  UserDataMap userData;      // for another player only the entries peers may read
  UserDataMap readOnlyData;  // written by the backend only; empty in the stand-in
  std::map<std::string, std::string> titleData;
  std::optional<std::vector<StatisticValue>> statistics;  // absent when not asked for
  std::map<std::string, int> virtualCurrency;            // own account only
  std::vector<std::string> inventory;                    // own account only
};

struct LoginResult {
  std::string playerId;
  bool newlyCreated = false;
  EntityKey entity;
  CombinedInfo info;
};

struct RegisterRequest {
  std::string titleId;
  std::string username;
  std::string password;
  std::string displayName;
  std::string email;
  bool requireBothUsernameAndEmail = false;
};

struct RegisterResult {
  std::string playerId;
  std::string username;
  std::string displayName;
  EntityKey entity;
};

struct LeaderboardEntry {
  std::string playerId;
  std::string displayName;
  int position = 0;  // 0-based, 0 is first
  int32_t value = 0;
};

struct LeaderboardResult {
  std::vector<LeaderboardEntry> entries;
  int version = 0;                   // the statistic's version (season)
  std::optional<int64_t> nextReset;  // Unix seconds (UTC) of the next new version, when scheduled
};

struct PlayerFile {
  std::string name;
  std::string downloadUrl;  // plain HTTP GET address, valid for a limited time
  int64_t size = 0;
  int64_t lastModified = 0;  // Unix seconds (UTC)
};

struct FileListResult {
  EntityKey entity;
  std::vector<PlayerFile> files;  // in name order
  int profileVersion = 0;         // rises with every finalized change
};

struct FileUploadSlot {
  std::string name;
  std::string uploadUrl;  // plain HTTP PUT address, valid for a limited time
};

// --- the service ---

class Backend {
 public:
  template <typename T>
  using Answer = std::function<void(const T&)>;
  using Done = std::function<void()>;
  using Failed = std::function<void(const ServiceError&)>;

  virtual ~Backend() = default;

  // --- accounts ---
  // Login with a server auth code from the phone game services.
  virtual void LoginWithAuthCode(const std::string& titleId, const std::string& authCode, bool createAccount,
                                 const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) = 0;
  // Login with an id the caller vouches for (another platform's player id, a device id).
  virtual void LoginWithCustomId(const std::string& titleId, const std::string& customId, bool createAccount,
                                 const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) = 0;
  virtual void LoginWithUsername(const std::string& titleId, const std::string& username,
                                 const std::string& password, const CombinedInfoRequest& info,
                                 Answer<LoginResult> ok, Failed failed) = 0;
  virtual void Register(const RegisterRequest& request, Answer<RegisterResult> ok, Failed failed) = 0;
  // The client holds a session (a login succeeded and was not forgotten).
  virtual bool IsClientLoggedIn() const = 0;
  virtual std::string LoggedInPlayerId() const = 0;
  // Signs the client out: later calls need a new login.
  virtual void ForgetCredentials() = 0;
  // Sets the title display name; a name another player holds answers "Name not available".
  virtual void UpdateDisplayName(const std::string& name, Answer<std::string> ok, Failed failed) = 0;

  // --- user data and title data ---
  // Writes all entries at once or none.
  virtual void UpdateUserData(const std::map<std::string, std::string>& entries, Done ok, Failed failed) = 0;
  // A player's user data: "" or the own id gives every asked key; another player's
  // id gives only the entries peers may read.
  virtual void GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                           Answer<UserDataMap> ok, Failed failed) = 0;
  virtual void GetTitleData(const std::vector<std::string>& keys, Answer<std::map<std::string, std::string>> ok,
                            Failed failed) = 0;
  virtual void GetPlayerCombinedInfo(const std::string& playerId, const CombinedInfoRequest& info,
                                     Answer<CombinedInfo> ok, Failed failed) = 0;

  // --- statistics and leaderboards ---
  // Sets each statistic's value in its current version.
  virtual void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates, Done ok, Failed failed) = 0;
  virtual void GetPlayerStatistics(const std::vector<std::string>& names, Answer<std::vector<StatisticValue>> ok,
                                   Failed failed) = 0;
  // Entries from `startPosition`, at most `maxCount`; `version` absent = the current one.
  virtual void GetLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                              std::optional<int> version, Answer<LeaderboardResult> ok, Failed failed) = 0;
  // Entries around the logged-in player; `maxCount` 0 = the backend's default.
  virtual void GetLeaderboardAroundPlayer(const std::string& statistic, int maxCount, std::optional<int> version,
                                          Answer<LeaderboardResult> ok, Failed failed) = 0;

  // --- virtual currency (answers the new balance) ---
  virtual void AddUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok, Failed failed) = 0;
  virtual void SubtractUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok,
                                           Failed failed) = 0;

  // --- player files ---
  virtual void ListFiles(const EntityKey& entity, Answer<FileListResult> ok, Failed failed) = 0;
  virtual void DeleteFiles(const EntityKey& entity, const std::vector<std::string>& names, Done ok,
                           Failed failed) = 0;
  // Opens an upload per name; the bytes go by HTTP PUT to the answered addresses.
  // A file with an upload still open answers code 1350.
  virtual void InitiateFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                                   Answer<std::vector<FileUploadSlot>> ok, Failed failed) = 0;
  virtual void FinalizeFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                                   Answer<FileListResult> ok, Failed failed) = 0;
  virtual void AbortFileUploads(const EntityKey& entity, const std::vector<std::string>& names, Done ok,
                                Failed failed) = 0;

  // --- health ---
  // Whether the backend would answer right now (used by the reachability verifier).
  virtual bool Answers() const = 0;
  // The host its player-file addresses lie on; an address elsewhere is not the backend's.
  virtual std::string FileHost() const { return "127.0.0.1"; }

  // --- the installed backend ---
  // The installed implementation; without one, a local in-memory backend is made on first use.
  static Backend& Get();
  static void Install(std::shared_ptr<Backend> backend);
  // Drops the installed backend (engine shutdown, test teardown).
  static void Uninstall();
  static bool IsInstalled();
};

// Plain HTTP transfers of player-file bytes. The request runs off the main
// thread; the answer is posted to it. Only "http://" addresses are taken.
class PlainHttp {
 public:
  static void Get(const std::string& url, std::function<void(const std::string& bytes)> ok,
                  std::function<void(const ServiceError&)> failed);
  // The same, failing with "Download too large" past `maxBytes` (at most 64 MiB).
  static void Get(const std::string& url, size_t maxBytes, std::function<void(const std::string& bytes)> ok,
                  std::function<void(const ServiceError&)> failed);
  static void Put(const std::string& url, const std::string& bytes, std::function<void()> ok,
                  std::function<void(const ServiceError&)> failed);
  // Blocks until every request sent so far has finished and posted its answer (tests).
  static void WaitIdle();
};
