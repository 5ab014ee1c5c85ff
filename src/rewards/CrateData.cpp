#include "rewards/CrateData.h"

#include "core/ProfileClock.h"

int64_t CrateData::GetTimeRecoveryInSeconds() const {
  return static_cast<int64_t>(timeRecovery_day) * 86400 + static_cast<int64_t>(timeRecovery_hour) * 3600 +
         static_cast<int64_t>(timeRecovery_min) * 60;
}

int64_t CrateData::ResetTimerFreeDay() const { return ProfileClock::GameNow() + 86400; }

int64_t CrateData::ResetTimer() const { return ProfileClock::GameNow() + GetTimeRecoveryInSeconds(); }
