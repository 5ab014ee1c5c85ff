#pragma once
// The backend stand-in the game uses by default: everything kept in SQLite in
// the host's data directory (or in memory), player-file bytes moved over plain
// HTTP on 127.0.0.1. Each call does its work when its answer is delivered on
// the main thread, so scripted delays keep the order a real backend would.
// Tests script failures, delays and answers per operation (`Script`) and read
// what was asked (`Requests`); passwords and auth codes never reach that log.

#include "platform/backend.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

class BackendDatabase;
class FileTransferServer;

// How the backend behaves as a whole: up, unreachable (network) or down (service).
enum class BackendState : int { Up = 0, Unreachable = 1, Unavailable = 2 };

// The league's own rule over its statistics, as a server-side check would keep it: a client
// cannot write itself points beyond what the runs it could have played give.
struct LeagueRule {
  std::vector<std::string> statistics;                 // in league order, the first is the entry league
  std::vector<std::pair<int64_t, int64_t>> ranges;     // [min, max] of each; max 0 means open
  int64_t pointsPerRun = 95;
  int64_t secondsPerRun = 30;
  int64_t maxRuns = 5;
};

// Statistics that share one season: one version and one next reset for all of them.
struct SeasonGroup {
  std::vector<std::string> statistics;
  int64_t periodSeconds = 604800;
};

struct LocalBackendConfig {
  // Directory of "backend.sqlite"; "" keeps everything in memory.
  std::string dataDirectory;
  // The title id logins must name; "" or a login naming none accepts any.
  std::string titleId;
  std::map<std::string, std::string> titleData;
  // User-data keys other players may read (the rival's profile).
  std::set<std::string> publicUserDataKeys = {"mp"};
  BackendState state = BackendState::Up;
  size_t maxFileBytes = 1u << 20;
  size_t maxUserDataValueBytes = 300'000;
  int64_t uploadValidSeconds = 600;
  int64_t downloadValidSeconds = 600;
  int passwordIterations = 10'000;
  int aroundPlayerCount = 10;  // entries of an around-player board when the caller asks for 0
  // Statistics that start a new version on a schedule: name -> seconds between versions.
  std::map<std::string, int64_t> statisticResetSeconds;
  // Whose auth code is this; by default the local game services' one-time codes.
  std::function<std::optional<std::string>(const std::string& code)> redeemAuthCode;
  // Unix seconds (UTC); by default the system clock. Called from the file server's thread too.
  std::function<int64_t()> clock;
  // The league statistics' rule; none: any value is stored.
  std::optional<LeagueRule> leagueRules;
  // The league's seasons; none: each statistic keeps its own schedule.
  std::optional<SeasonGroup> seasons;
  // Accounts, statistics and files read into an empty backend (JSON text; "" for none).
  std::string seed;
};

class LocalBackend : public Backend {
 public:
  explicit LocalBackend(LocalBackendConfig config = {});
  ~LocalBackend() override;

  // --- Backend ---
  void LoginWithAuthCode(const std::string& titleId, const std::string& authCode, bool createAccount,
                         const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) override;
  void LoginWithCustomId(const std::string& titleId, const std::string& customId, bool createAccount,
                         const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) override;
  void LoginWithUsername(const std::string& titleId, const std::string& username, const std::string& password,
                         const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) override;
  void Register(const RegisterRequest& request, Answer<RegisterResult> ok, Failed failed) override;
  bool IsClientLoggedIn() const override { return !session.empty(); }
  std::string LoggedInPlayerId() const override { return session; }
  void ForgetCredentials() override { session.clear(); }
  void UpdateDisplayName(const std::string& name, Answer<std::string> ok, Failed failed) override;
  void UpdateUserData(const std::map<std::string, std::string>& entries, Done ok, Failed failed) override;
  void GetUserData(const std::string& playerId, const std::vector<std::string>& keys, Answer<UserDataMap> ok,
                   Failed failed) override;
  void GetTitleData(const std::vector<std::string>& keys, Answer<std::map<std::string, std::string>> ok,
                    Failed failed) override;
  void GetPlayerCombinedInfo(const std::string& playerId, const CombinedInfoRequest& info, Answer<CombinedInfo> ok,
                             Failed failed) override;
  void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates, Done ok, Failed failed) override;
  void GetPlayerStatistics(const std::vector<std::string>& names, Answer<std::vector<StatisticValue>> ok,
                           Failed failed) override;
  void GetLeaderboard(const std::string& statistic, int startPosition, int maxCount, std::optional<int> version,
                      Answer<LeaderboardResult> ok, Failed failed) override;
  void GetLeaderboardAroundPlayer(const std::string& statistic, int maxCount, std::optional<int> version,
                                  Answer<LeaderboardResult> ok, Failed failed) override;
  void AddUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok, Failed failed) override;
  void SubtractUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok,
                                   Failed failed) override;
  void ListFiles(const EntityKey& entity, Answer<FileListResult> ok, Failed failed) override;
  void DeleteFiles(const EntityKey& entity, const std::vector<std::string>& names, Done ok, Failed failed) override;
  void InitiateFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                           Answer<std::vector<FileUploadSlot>> ok, Failed failed) override;
  void FinalizeFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                           Answer<FileListResult> ok, Failed failed) override;
  void AbortFileUploads(const EntityKey& entity, const std::vector<std::string>& names, Done ok,
                        Failed failed) override;
  bool Answers() const override;

  // --- the host's controls ---
  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  std::vector<RequestRecord> Requests() const { return script.Requests(); }
  void SetState(BackendState s) { config.state = s; }
  BackendState State() const { return config.state; }
  // Starts a new version (season) of a statistic now; answers the new version.
  int StartNewStatisticVersion(const std::string& statistic);
  // Sets a title-data entry (as the title's admin would).
  void SetTitleData(const std::string& key, const std::string& value);
  // Port of the file server (0 when it could not start).
  int FilePort() const;

 private:
  template <typename T>
  using Outcome = std::variant<T, ServiceError>;

  // Delivers the answer of one call: script first, then the backend's state, then the work.
  template <typename T>
  void Deliver(const ScriptedCall& call, std::function<void(const T&)> ok, Failed failed,
               std::function<Outcome<T>()> work);
  void DeliverDone(const ScriptedCall& call, Done ok, Failed failed,
                   std::function<std::optional<ServiceError>()> work);

  Outcome<LoginResult> LoginLinked(const std::string& titleId, const std::string& kind, const std::string& externalId,
                                   bool createAccount, const CombinedInfoRequest& info);
  std::optional<ServiceError> CheckTitle(const std::string& titleId) const;
  LoginResult MakeLoginResult(const std::string& playerId, bool created, const CombinedInfoRequest& info);
  CombinedInfo BuildInfo(const std::string& playerId, const CombinedInfoRequest& info, bool own);
  std::optional<ServiceError> NeedSession() const;
  std::optional<ServiceError> CheckOwnEntity(const EntityKey& entity) const;
  std::string NewPlayer(const std::string& username, const std::string& passwordRecord,
                        const std::string& displayName, const std::string& linkKind, const std::string& externalId);
  void AdvanceVersions();
  void AdvanceSeasons();
  void ReadSeed(const std::string& text);
  // Refuses a league update that breaks the rule (nothing of the request is stored then).
  std::optional<ServiceError> CheckLeagueRule(const std::vector<StatisticUpdate>& updates);
  Outcome<FileListResult> FileList(const EntityKey& entity);
  int64_t Now() const { return config.clock(); }

  LocalBackendConfig config;
  std::unique_ptr<BackendDatabase> database;
  std::unique_ptr<FileTransferServer> files;
  ServiceScript script;
  std::string session;  // the logged-in player's id; "" = no session
  struct LeagueCredit {
    int64_t points = 0;  // league points the player may still gain
    int64_t since = 0;   // when that was counted
  };
  std::map<std::string, LeagueCredit> lastLeagueUpdate;  // by player
  AliveToken alive;
};
