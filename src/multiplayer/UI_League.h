#pragma once
// The league window of the hub: the top ten of any league or its season-end
// rows, the player's own line, the season number and the time left in it, and
// the play control that leads to a rated run.

#include "multiplayer/LeagueController.h"
#include "platform/engine.h"

#include <optional>
#include <string>
#include <vector>

class Image;
class Text;

class UI_League : public Component {
 public:
  static inline Ref<UI_League> instance;

  UI_League();
  ~UI_League() override;
  UI_League(const UI_League&) = delete;
  UI_League& operator=(const UI_League&) = delete;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;

  // --- scene ---
  Ref<GameObject> alert_Loading, go_Players, go_Rewards;
  std::string playerRowTemplate = "LeaguePlayerRow";
  std::string rewardRowTemplate = "LeagueRewardRow";
  Ref<Transform> tr_PlayersParent, tr_RewardsParent;
  Ref<Text> txt_Timer, my_Pos, my_Name, my_Stat, txt_Season;
  Ref<GameObject> stateBtn_Bronze_0, stateBtn_Bronze_1, stateBtn_Silver_0, stateBtn_Silver_1, stateBtn_Gold_0,
      stateBtn_Gold_1, stateBtn_Platinum_0, stateBtn_Platinum_1, stateBtn_Top, stateBtn_Reward;
  Ref<Image> my_Icon;

  // --- state ---
  std::vector<Ref<GameObject>> items;  // rows of the last fill
  float timer = 0;
  std::optional<League> league;
  std::optional<LeagueController::Board> leagueInfo;
  bool isViewPlayers = true;
  int64_t timeSpan = 0;
  bool isExpiryAsked = false;  // the run-out season was asked for again

  // Shown: asks for the player's board and league (or sends the player to sign in).
  void OpenWindow();
  void UpdateWindow(const League& shownLeague, const LeagueController::Board& topList);
  void Setup();
  void Click_League(const std::string& name);
  void Click_TopPlayers();
  void Click_Rewards();
  void Click_Play();
  // Every wait of a rated run is over: the player picks the location to race.
  void OnReadyToPlay();
  // The countdown's step: one tick per second of the frame clock.
  void Tick(float deltaTime);

  // "DD:HH:MM:SS"; days from 100 on take three digits.
  static std::string TimeText(int64_t seconds);
  // Season number of a statistic version: version − 19, at least 1.
  static int SeasonNumber(int version);
  // Seconds left to a UTC reset by the game clock; none without a clock.
  static std::optional<int64_t> SecondsTo(int64_t resetUtc);
};
