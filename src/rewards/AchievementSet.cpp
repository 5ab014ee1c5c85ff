#include "rewards/AchievementSet.h"

#include "core/stores/ProgressStore.h"
#include "platform/game_services.h"
#include "platform/log.h"


AchievementSet::AchievementSet() { instance = this; }

AchievementSet::~AchievementSet() {
  if (instance.Get() == this) instance = nullptr;
}

void AchievementSet::Report(const std::string& id) {
  reported.push_back(id);
  if (!reporter) {
    if (!GameServices::IsInstalled()) {
      Log::Debug("AchievementSet: reported {}", id);
      return;
    }
    GameServices::Get().ReportProgress(id, 100.0, [id](bool success) {
      Log::Debug("AchievementSet: {} reported: {}", id, success);
    });
    return;
  }
  reporter(id, 100.0, [id](bool success) { Log::Debug("AchievementSet: {} reported: {}", id, success); });
}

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
