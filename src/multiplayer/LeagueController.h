#pragma once
// The league service: rates the player's single-player location runs against
// another player's recorded run. The points live on the backend as one statistic
// per league; the controller keeps a working copy, the pending updates, the
// rival's recorded run for the level about to be played and the player's own
// replay document.

#include "platform/engine.h"
#include "multiplayer/League.h"
#include "platform/math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AvatarData;

class LeagueController : public Component {
 public:
  // A statistic pair and a statistic update share these two fields.
  struct Stat {
    std::string name;
    int value = 0;
  };
  // A leaderboard entry as the backend gives it (names already made plain text).
  struct Entry {
    std::string playerId;
    std::string DisplayName;
    int position = 0;  // 0-based
    int value = 0;
  };
  // A top list or an around-player board: its entries, the season (the
  // statistic's version) and, for a top list, when the next season starts.
  struct Board {
    std::vector<Entry> entries;
    int version = 0;
    std::optional<int64_t> nextReset;  // Unix seconds (UTC)
  };

  static inline Ref<LeagueController> instance;

  LeagueController();
  ~LeagueController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  LeagueController(const LeagueController&) = delete;
  LeagueController& operator=(const LeagueController&) = delete;

  // --- designer data ---
  bool isTest = false;                  // development option: race a fixed rival
  std::string testPlayerId;             // the fixed rival's player id
  std::string testDisplayName = "test";
  std::vector<League> leagues;  // "Bronze", "Silver", "Gold", "Platinum", in that order
  std::vector<std::shared_ptr<AvatarData>> avatars;  // pictures for the rival's badge
  std::vector<std::string> avatarNames;  // designer field "avatars": catalogue avatars by display name

  // --- state ---
  std::vector<std::string> leagueNames;
  std::optional<League> newLeague;
  std::vector<Stat> stat;        // working copy, in league order
  std::vector<Stat> statForUpd;  // pending updates; every save sends the whole list
  bool isRatingGame = false;
  // The waits of the board and rival road; CheckPlay goes on only when all are clear.
  bool isWaitForViewWindowLeague = false;
  bool isWaitForGetLeagueInfo = false;
  bool isWaitForGetLeagueInfoAround = false;
  bool isWaitForViewNewLeague = false;
  bool isWaitForLoadReplay = false;
  bool isWaitForLoadReplayMy = false;
  bool isWaitForPlayGame = false;
  bool isWaitForSave = false;
  int myLeagueSeason = -1;
  std::optional<League> myLeague;
  std::optional<Board> myLeagueInfo;        // the last top list of the player's league
  std::optional<Board> myLeagueInfoAround;  // the board around the player
  std::vector<std::pair<League, Board>> leaguesInfoAll;  // cached top lists
  std::string getInfoLeaderboardName;       // league of the last board request
  std::optional<Entry> playerInfoReplay;     // the rival; none without one
  std::shared_ptr<AvatarData> playerAvatar;  // the rival's avatar
  int myPlaceForPrevSeason = 0;  // 0-based place in the previous season; -1 when not found
  std::string rewardLeagueName;  // the league the last season-end reward was paid for
  bool isRewardPopupPending = false;  // a season-end popup waits for the hub
  bool isTimerGetMyLeaderboard = false;
  float timerGetMyLeaderboard = 0;
  nlohmann::ordered_json replaysFileData;    // the rival's replay document (null: none)
  nlohmann::ordered_json replaysFileDataMy;  // the player's own
  std::optional<nlohmann::ordered_json> replayLevel;  // the rival's run of the level about to be played
  std::string replayLevelName;
  // A development option: each saved document is also written to <data dir>/replayDefData.json.
  bool isCanSaveToDefData = false;
  int placePrev = 0;
  std::string placePrevLeague;  // the board placePrev was read from
  int place = 0;
  int pointsAdd = 0;
  bool isRatedResultPending = false;  // a rated run's block waits for the next board
  bool ratedRun = false;              // a run was rated in this app run
  std::string ratedRivalName;         // its rival ("" without one)
  bool destroyed = false;

  // Sends the statistics updates (the backend's update-player-statistics by default).
  std::function<void(const std::vector<Stat>&)> sendStatistics;
  // Uploads the player's replay document text as the player file "replays".
  std::function<void(const std::string&)> uploadReplays;
  // Replaces the board road when set (tests of the rating alone).
  std::function<void(bool allowCache)> getMyLeaderboard;
  // Loads a player's profile and replay file; the answer comes back through
  // ReceiveReplayFile. By default the backend file service.
  std::function<void(const std::string& playerId)> loadPlayer;

  // Reads the league table from a catalogue file (data/catalogue/leagues.json);
  // false and logged when it is missing or malformed (the table is then empty).
  bool LoadLeagues(const std::string& path);
  // Fills leagueNames from leagues.
  void SetupNames();

  // --- league table ---
  std::optional<std::string> GetMyLeagueName() const;
  std::optional<League> GetLeagueInfo(const std::string& name) const;
  std::optional<League> GetLeagueInfoFromRating(int points) const;
  int GetMyPlace() const;  // 1-based; 0 when the board does not hold the player

  // --- rating ---
  // The check at login; none for statistics means the login result carried none.
  void checkData(const std::optional<std::vector<Stat>>& statistics, bool fromLogin);
  // At the finish: 25 points without a ghost car, 95 when the player is at or past it, 15 otherwise.
  void CalculateRating(std::optional<float> ghostCarX, float playerCarX);
  void changePlayerStat(int points);
  void SaveLeagueData(bool reset);
  void UpdatePlayerStatisticsResult();
  void ResetData();
  void OnSceneLoaded(const std::string& sceneName);
  // Subscribes to the scene-loaded notification and reads the league table when it has none.
  void Start() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;
  void Tick(float deltaTime);
  void Update() override;

  // --- boards and the rival ---
  void GetMyLeaderboard(bool bypassCache);
  void GetInfoLeaderboard(const std::string& leagueName, int start, int count, bool aroundPlayer, bool bypassCache);
  void ViewResult(const League& league, const Board& topList);
  void GetInfoLeaderboardResult(const std::string& leagueName, const Board& topList);
  void GetInfoLeaderboardAroundPlayerResult(const std::string& leagueName, const Board& board);
  void onError(const std::string& leagueName, bool aroundPlayer, const std::string& report);
  // The file service's one hand-over: a player's replay document, or none (no
  // file, an error, or a file that does not decode).
  void ReceiveReplayFile(const std::string& playerId, const std::optional<nlohmann::ordered_json>& document);
  void CheckLoadReplay();
  // Sets isRatingGame once every wait is over; true then.
  bool CheckPlay();
  // Drops the cached top list of a league (its season ran out).
  void DropCachedTopList(const std::string& leagueName);
  // Board names are another player's text: plain, at most 25 characters, no control characters.
  static std::string PlainName(const std::string& name);
  std::string MyPlayerId() const;

  // --- seasons ---
  void CheckSeason(int version);
  void GetLeaderboardPrev(int version);
  void GetInfoLeaderboardAroundPlayerResult_Prev(const std::string& leagueName, const Board& board);
  void ResetLeagueStat();
  // The league of the last season-end reward (the popup shows it).
  std::optional<League> RewardLeague() const;

  // --- replays ---
  void SetReplayLevel(const std::string& sceneName);
  // Puts the run's segments under the level name into the player's document and uploads it.
  void SaveReplayLevel(const std::string& levelName, float samplePeriod,
                       const std::vector<std::vector<std::array<float, 3>>>& positions,
                       const std::vector<std::vector<std::array<float, 4>>>& rotations);
  std::shared_ptr<AvatarData> GetRandomAvatar() const;

  // After a rated run: fills the result screen's league fields (points gained,
  // league name, place and its change).
  void UpdateUIController();
  // placePrev − place; 0 when either is off the board or they stand on different boards.
  int PlaceChange() const;
  // The last rated run: "Bronze +95, rival Rival, winner you, place 1 (+1)".
  std::string RatedRunReport() const;
  // The board or a replay file is still on its way, or a save whose board refresh
  // follows (a rated run should wait for them).
  bool IsLoadingBoardOrReplays() const {
    return isWaitForSave || isTimerGetMyLeaderboard || isWaitForGetLeagueInfoAround || isWaitForLoadReplay ||
           isWaitForLoadReplayMy;
  }

  // The league document's vector readers: number members "x", "y", "z" (and "w");
  // a missing or non-number member reads as 0.
  static Vector3 ToSerializableVector3(const nlohmann::ordered_json& value);
  static Quaternion ToSerializableQuaternion(const nlohmann::ordered_json& value);

  // The player's own backend id (for the board); absent: the backend controller's.
  std::function<std::string()> myPlayerId;

 private:
  void Queue(const std::string& name, int value);
  void RefreshBoard(bool bypassCache);
  void RequestAround(const std::string& leagueName, std::optional<int> version, bool previousSeason);
  void LoadPlayer(const std::string& playerId);
  void LoadOwnReplays();
  void UploadOwnReplays();
  void UpdateLeagueButton();
  void Resync();
  // The previous season's search for the player's entry (the remembered league first).
  void AskPrevious(size_t index);

  bool isPendingBypassRefresh = false;  // a fresh board was asked while one was out
  bool isOwnReplayRead = false;         // the own file arrived (or is known missing) this app run
  bool isOwnReplayAsked = false;
  nlohmann::ordered_json heldOwnLevels;  // levels saved before the own file arrived
  int prevVersion = -1;                  // the season being paid
  std::vector<std::string> prevSearch;   // leagues to search for the player's entry, in order
  size_t prevSearchIndex = 0;
};
