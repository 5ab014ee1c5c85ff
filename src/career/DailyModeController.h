#pragma once
// The daily challenge: which mode is today's, the tickets, each mode's progress
// towards its reward, and the run of today's mode in its own scene. Once a day
// on the shared game clock today's mode moves on and the tickets are refilled;
// a run spends a ticket, and its result adds to today's progress. Everything is
// kept on the device only (progress store), never in the backend save.
//
// Persistent, but the newest copy wins: each visit of the menu (which holds the
// service as "DailyModes") replaces the older copy and loads the data again, so
// the day change is tested at every hub load.

#include "career/DailyModeData.h"
#include "platform/engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DailyModeController : public Component {
 public:
  static inline Ref<DailyModeController> instance;

  DailyModeController();
  ~DailyModeController() override;

  // --- designer data ---
  // The modes in rotation order; the shipped catalogue when the scene sets none.
  std::vector<std::shared_ptr<const DailyModeData>> dailyModes;

  // --- the player's state ---
  std::vector<DailyModeInfo> dailyModesInfo;  // one record per mode, in stored order
  int dailyModeCurr = -1;                     // today's record in dailyModesInfo; -1 before loading
  int64_t dailyModeTimeStamp = 0;             // Unix seconds at which today's mode ends
  int tickets = 0;
  bool isInitialized = false;

  // --- the daily run in progress ---
  bool isMode = false;    // the mode's rules are set up (no fuel burns then)
  bool isFinish = false;  // the run has ended
  FinishType finishType = FinishType::Finish;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- service ---
  // Loads the stored data and makes at most one day change.
  void LoadData();
  // Replaces dailyModesInfo by the records of a stored progress text.
  void LoadModes(const std::string& text);
  DailyModeInfo* GetDailyModeInfo(const std::string& id);
  bool IsHasProgress(const std::string& id) { return GetDailyModeInfo(id) != nullptr; }
  std::shared_ptr<const DailyModeData> GetDailyModeData(const std::string& id) const;
  int GetDailyModeID(const std::string& id) const;  // 0 when there is none
  // Today's record; none before loading or without modes.
  DailyModeInfo* Today();
  const DailyModeData* TodayData();
  // The mode after today's, wrapping; loads first when needed. None without modes.
  DailyModeInfo* GetNextDailyModeInfo();
  std::string GetProgressAsString() const;
  // Adds a run's result to today's progress (capped at progressMax), stores and saves.
  void AddProgress(int numAdd);
  // Takes today's reward once the target is reached (and not taken yet).
  void GetRewards();

  // --- screens ---
  // Time left of today's mode, DD:HH:MM:SS; zeros once it has passed.
  std::string GetTimerAsString();
  // A rewarded advert for one ticket.
  void Click_AD_Tickets();
  void ADReward();

  // --- runs ---
  // Spends a ticket and loads today's scene; without one offers tickets instead.
  void StartDailyMode();
  void OnSceneLoaded(const std::string& sceneName);
  void ViewWelcome();
  // The welcome's play: the mode car at the respawn, the rules 2 s later.
  void PlayGame();
  void SetupMode();
  // Ends the run once: the rule's result goes to the result window.
  void Finish(FinishType type);
  void LoadMenu();

  // Whole Unix seconds of the game clock (device time without any clock).
  int64_t Now();
  // The DD:HH:MM:SS text of a span of seconds.
  static std::string FormatTimer(int64_t seconds);
  // A rule's per-frame step runs: today's mode is `mode`, the mode car exists and the run goes on.
  static bool RuleRuns(DailyModeType mode);
  // The mode car of the daily run in this scene; none outside one.
  static GameObject* ModeCar();

  static constexpr const char* kTickets = "dailyMode_tickets";
  static constexpr const char* kProgress = "dailyMode_progress";
  static constexpr const char* kCurrent = "dailyModeCurr";
  static constexpr const char* kTimeStamp = "dailyModeTimeStamp";
  static constexpr const char* kTicketPlacement = "ticket_gained";

 private:
  void StoreTickets();
  // The rule of today's mode: set-up, and the result of the run (win or not).
  void SetupRule(DailyModeType mode);
  int FinishRule(DailyModeType mode, bool win);
  void ShowGetTickets();

  bool loggedNoClock = false;
  bool inDailyScene = false;  // the last scene loaded was a daily run's
};
