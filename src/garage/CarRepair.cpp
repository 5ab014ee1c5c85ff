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
    // From the clock the tick reads: the game clock before it starts lies in
    // year one, and the device-clock tick would end such a repair at once.
    timeStamp = Now() + kRepairSeconds;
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
