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
  // The rival's leaderboard entry.
  struct Entry {
    std::string playerId;
    std::string DisplayName;
    int position = 0;  // 0-based
    int value = 0;
  };

  static inline Ref<LeagueController> instance;

  LeagueController();
  ~LeagueController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  LeagueController(const LeagueController&) = delete;
  LeagueController& operator=(const LeagueController&) = delete;

  // --- designer data ---
  std::vector<League> leagues;  // "Bronze", "Silver", "Gold", "Platinum", in that order
  std::vector<std::shared_ptr<AvatarData>> avatars;  // pictures for the rival's badge
  std::vector<std::string> avatarNames;  // designer field "avatars": catalogue avatars by display name

  // --- state ---
  std::vector<std::string> leagueNames;
  std::optional<League> newLeague;
  std::vector<Stat> stat;        // working copy, in league order
  std::vector<Stat> statForUpd;  // pending updates; every save sends the whole list
  bool isRatingGame = false;
  bool isWaitForViewNewLeague = false;
  bool isWaitForSave = false;
  int myLeagueSeason = -1;
  std::optional<League> myLeague;
  std::optional<Entry> playerInfoReplay;     // the rival; none without one
  std::shared_ptr<AvatarData> playerAvatar;  // the rival's avatar
  std::vector<Entry> myLeagueInfoAround;     // the board around the player
  bool isTimerGetMyLeaderboard = false;
  float timerGetMyLeaderboard = 0;
  nlohmann::ordered_json replaysFileData;    // the rival's replay document (null: none)
  nlohmann::ordered_json replaysFileDataMy;  // the player's own
  std::optional<nlohmann::ordered_json> replayLevel;  // the rival's run of the level about to be played
  std::string replayLevelName;
  // A development option: each saved document is also written to <data dir>/replayDefData.json.
  bool isCanSaveToDefData = false;
  int placePrev = 0;
  int place = 0;
  int pointsAdd = 0;
  bool destroyed = false;

  // Sends the statistics updates (the backend's update-player-statistics by default).
  std::function<void(const std::vector<Stat>&)> sendStatistics;
  // Uploads the player's replay document text as the player file "replays".
  std::function<void(const std::string&)> uploadReplays;
  // Called when the league board should be fetched again (the board road).
  std::function<void(bool allowCache)> getMyLeaderboard;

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

  // The league document's vector readers: number members "x", "y", "z" (and "w");
  // a missing or non-number member reads as 0.
  static Vector3 ToSerializableVector3(const nlohmann::ordered_json& value);
  static Quaternion ToSerializableQuaternion(const nlohmann::ordered_json& value);

  // The player's own backend id (for the board); absent: the backend controller's.
  std::function<std::string()> myPlayerId;

 private:
  void Queue(const std::string& name, int value);
};
