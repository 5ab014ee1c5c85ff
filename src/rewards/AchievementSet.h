#pragma once
// The game's achievements on the phone's game services: one-shot achievements
// reported when their event happens, and tiered ones over seven running totals
// (experience, money and five trick counters) reported after every run. Nothing
// remembers what was reported; an event that recurs reports again. A scene
// component: registered while its scene is loaded, and every caller checks it.

#include "platform/engine.h"
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AchievementSet : public Component {
 public:
  using Tiers = std::vector<std::string>;  // tiers 1 to 4
  // Reports an achievement as complete (progress 100); the answer is only logged.
  using Reporter = std::function<void(const std::string& id, double progress, std::function<void(bool)> done)>;

  static inline Ref<AchievementSet> instance;

  AchievementSet();
  ~AchievementSet() override;
  AchievementSet(const AchievementSet&) = delete;
  AchievementSet& operator=(const AchievementSet&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- tier ids (scene settings) ---
  Tiers ID_Exp{"1", "2", "3", "4"};
  Tiers ID_Money{"1", "2", "3", "4"};
  Tiers ID_TwoWheels{"1", "2", "3", "4"};
  Tiers ID_Air{"1", "2", "3", "4"};
  Tiers ID_CollisionNum{"1", "2", "3", "4"};
  Tiers ID_Crates{"1", "2", "3", "4"};
  Tiers ID_Flips{"1", "2", "3", "4"};

  // --- one-shot ids (settings of the game-services account) ---
  std::string idFistGame = "achievement_first_game";
  std::string idFistBlood = "achievement_first_blood";
  std::string idAllWorld = "achievement_all_world";
  std::string idAvtoBegin = "achievement_avto_begin";
  std::string idUnlockMP = "achievement_unlock_mp";
  std::string idFistFightMP = "achievement_first_fight_mp";
  std::string idFanat = "achievement_fanat";
  std::string idMechanic = "achievement_mechanic";
  std::string idCollector = "achievement_collector";
  std::string idDiscoverer = "achievement_discoverer";
  std::string idLeaderboard = "leaderboard_main";

  Reporter reporter;  // absent: the phone's game services (none installed: only logged)

  // --- tiered reports ---
  void CheckProgress();
  // Reports the tier whose decade range [b·10^k, b·10^(k+1)) holds the total; nothing below b.
  void ReportProgress(const Tiers& ids, int64_t total, int64_t base);

  // --- one-shot reports ---
  void FistGame() { Report(idFistGame); }
  void FistBlood() { Report(idFistBlood); }
  void AllWorld() { Report(idAllWorld); }
  void AvtoBegin() { Report(idAvtoBegin); }
  void UnlockMP() { Report(idUnlockMP); }
  void FistFightMP() { Report(idFistFightMP); }
  void Fanat() { Report(idFanat); }
  void Mechanic() { Report(idMechanic); }
  void Collector() { Report(idCollector); }
  void Discoverer() { Report(idDiscoverer); }

  // --- leaderboard ---
  // The platform's leaderboard screen for the game's board (the hub's leaderboard button).
  void ShowLeaderboard();
  // Adds `i` to "Leader1S", saves, and reports the new total as the board's score.
  void SetScoreLeaderboard(int i);

  // Every id reported while this component lived, in order.
  std::vector<std::string> reported;

 private:
  void Report(const std::string& id);
};
