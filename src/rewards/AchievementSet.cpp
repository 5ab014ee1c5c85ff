/*
 * Turns game events and stored totals into reports to the platform's game services. The tiered
 * checks, started by CheckProgress, and the one-shot methods of the header all end in Report,
 * which keeps the id in a list and then hands it to the injected reporter or, without one, to the
 * installed services. The leaderboard has its own path and keeps its running total in
 * ProgressStore. Nothing is filtered for repeats, so a total that stays in one tier reports that
 * tier again at the next check.
 */
#include "rewards/AchievementSet.h"

#include "core/stores/ProgressStore.h"
#include "platform/game_services.h"
#include "platform/log.h"

#include <algorithm>
#include <climits>


AchievementSet::AchievementSet() { instance = this; }

// Clears the shared reference only if it still points here, because a set constructed later has
// already replaced it and must stay registered.
AchievementSet::~AchievementSet() {
  if (instance.Get() == this) instance = nullptr;
}

void AchievementSet::Report(const std::string& id) {
  // Recorded before the delivery is chosen, so the list also holds ids that were only logged.
  reported.push_back(id);
  if (!reporter) {
    if (!GameServices::IsInstalled()) {
      Log::Debug("AchievementSet: reported {}", id);
      return;
    }
    // The callback holds its own copy of the id and no pointer to this component, so it stays
    // valid however late the answer comes.
    GameServices::Get().ReportProgress(id, 100.0, [id](bool success) {
      Log::Debug("AchievementSet: {} reported: {}", id, success);
    });
    return;
  }
  reporter(id, 100.0, [id](bool success) { Log::Debug("AchievementSet: {} reported: {}", id, success); });
}

// With base 1000 and total 25000, the first bound of 10000 is passed and the second of 100000 is
// not, so ids[1] is reported. Only that one tier is sent, not the lower ones. The last tier has no
// upper bound, and an empty list reports nothing.
void AchievementSet::ReportProgress(const Tiers& ids, int64_t total, int64_t base) {
  if (base <= 0 || total < base) return;
  int64_t upper = base * 10;
  for (size_t k = 0; k < ids.size(); ++k) {
    if (k == ids.size() - 1 || total < upper) {
      Report(ids[k]);
      return;
    }
    upper *= 10;
  }
}

void AchievementSet::ShowLeaderboard() {
  if (!GameServices::IsInstalled()) {
    Log::Warning("AchievementSet: no game services to show the leaderboard");
    return;
  }
  GameServices::Get().ShowLeaderboardUI(idLeaderboard);
}

void AchievementSet::SetScoreLeaderboard(int i) {
  // Added in 64 bits and then clamped, so a stored 2147483640 plus 100 stays at 2147483647 instead
  // of overflowing.
  const int64_t total = static_cast<int64_t>(ProgressStore::GetInt("Leader1S", 0)) + i;
  const int stored = static_cast<int>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  ProgressStore::SetInt("Leader1S", stored);
  // Saved before the services are checked, so the total also grows on a device without them.
  ProgressStore::Save();
  if (!GameServices::IsInstalled()) return;
  GameServices::Get().ReportScore(stored, idLeaderboard, [](bool success) {
    Log::Debug("AchievementSet: leaderboard score reported: {}", success);
  });
}

void AchievementSet::Describe(FieldVisitor& f) {
  f("ID_Exp", ID_Exp);
  f("ID_Money", ID_Money);
  f("ID_TwoWheels", ID_TwoWheels);
  f("ID_Air", ID_Air);
  f("ID_CollisionNum", ID_CollisionNum);
  f("ID_Crates", ID_Crates);
  f("ID_Flips", ID_Flips);
  f("idFistGame", idFistGame);
  f("idFistBlood", idFistBlood);
  f("idAllWorld", idAllWorld);
  f("idAvtoBegin", idAvtoBegin);
  f("idUnlockMP", idUnlockMP);
  f("idFistFightMP", idFistFightMP);
  f("idFanat", idFanat);
  f("idMechanic", idMechanic);
  f("idCollector", idCollector);
  f("idDiscoverer", idDiscoverer);
  f("idLeaderboard", idLeaderboard);
}

void AchievementSet::CheckProgress() {
  ReportProgress(ID_Exp, ProgressStore::GetInt("exp", 1), 1000);
  ReportProgress(ID_Money, ProgressStore::GetInt("money", 0), 1000);
  ReportProgress(ID_TwoWheels, ProgressStore::GetInt("trick_TwoWheels", 0), 10);
  ReportProgress(ID_Air, ProgressStore::GetInt("trick_Air", 0), 10);
  ReportProgress(ID_CollisionNum, ProgressStore::GetInt("trick_CollisionNum", 0), 10);
  ReportProgress(ID_Crates, ProgressStore::GetInt("trick_Crates", 0), 10);
  ReportProgress(ID_Flips, ProgressStore::GetInt("trick_Flips", 0), 10);
}

DUSTLINE_COMPONENT(AchievementSet)
DUSTLINE_METHOD(AchievementSet, ShowLeaderboard)
DUSTLINE_METHOD(AchievementSet, SetScoreLeaderboard)
