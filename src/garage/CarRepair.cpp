#include "garage/CarRepair.h"

#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

#include <cmath>

CarRepair::CarRepair(std::string name, int races, int64_t stamp)
    : carNamePrefab(std::move(name)), numRace(races), timeStamp(stamp) {}

int64_t CarRepair::Now() { return GameClock::NowUnixOrDevice(); }

int64_t CarRepair::timer() const { return TimeStamp::Until(timeStamp, Now()); }

void CarRepair::AddDamage() {
  ++numRace;
  if (numRace > 2) {
    numRace = kRacesToRepair;
    // The repair always starts from the game clock.
    const int64_t now = GameClock::instance != nullptr ? GameClock::NowUnixOrMin() : Now();
    timeStamp = now + kRepairSeconds;
  }
  Log::Error("Added Damage to car! {}", carNamePrefab);
  Save();
}

void CarRepair::AddRepair() {
  timeStamp -= kAdvertSkipSeconds;
  Save();
}

bool CarRepair::UpdateTimer() {
  if (!isRepair() || timer() >= 0) return false;
  Log::Error("CarRepair: {} is repaired", carNamePrefab);
  numRace = 0;
  timeStamp = 0;
  Save();
  return true;
}

void CarRepair::Save() const {
  ProgressStore::SetString(StoreKey(carNamePrefab), std::to_string(numRace) + "," + std::to_string(timeStamp));
}

std::string CarRepair::GetTimerAsString() const {
  const int64_t r = timer();
  return TimerText::Join({r / 60, r % 60});
}
