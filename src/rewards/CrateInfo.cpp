/*
 * Keeps the stock, timers and last roll of one crate kind for the player. Stock changes and a
 * later daily refill are stored through PlayerInfo::SaveCrates, while the constructor's refill and
 * the rolled content stay in memory. Limits and durations come from the CrateData definition;
 * without one there is no refill and no content. Times are compared with ProfileClock's game time,
 * and the availability checks also update the cached seconds.
 */
#include "rewards/CrateInfo.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/ProfileClock.h"
#include "core/TimeStamp.h"
#include "rewards/CrateData.h"
#include "rewards/CrateData_Item.h"

#include <fmt/format.h>

CrateInfo::CrateInfo(std::shared_ptr<CrateData> crateData_, int64_t timeStamp_, int num_, int64_t timeStamp_Free_,
                     int num_Free_)
    : timeStamp(timeStamp_), num(num_), timeStamp_Free(timeStamp_Free_), num_Free(num_Free_),
      crateData(std::move(crateData_)) {
  if (crateData) crateName = crateData->crateName;
  // Runs after crateData is set, because RefreshFree reads the size and the daily limit from it. A
  // null definition leaves the name empty and refreshes nothing.
  refreshedAtCreation = RefreshFree();
}

std::string CrateInfo::GetInfoAsString() const {
  return fmt::format("{},{},{},{},{}", crateName, timeStamp, num, timeStamp_Free, num_Free);
}

bool CrateInfo::IsSmall() const { return crateData && crateData->size == CrateData::Size::Small; }

// Either condition is enough: an empty stock is available once its recovery has passed, and
// remaining stock is available while a timer runs.
bool CrateInfo::IsAvailable() {
  allSec = TimeStamp::Until(timeStamp, ProfileClock::GameNow());
  return allSec <= 0 || num > 0;
}

bool CrateInfo::IsAvailable_Free() {
  allSec_Free = TimeStamp::Until(timeStamp_Free, ProfileClock::GameNow());
  return allSec_Free <= 0;
}

bool CrateInfo::RefreshFree() {
  if (!IsSmall() || !IsAvailable_Free()) return false;
  // Counted from this moment, so several missed days bring one refill.
  timeStamp_Free = ProfileClock::GameNow() + 86400;
  // Set, not added: with a limit of 3 and 2 openings left, the refill gives 3.
  num_Free = crateData->numFree_Max;
  return true;
}

bool CrateInfo::CheckFreeCrates() {
  if (!RefreshFree()) return false;
  PlayerInfo::SaveCrates();
  return true;
}

namespace {
std::string TwoDigits(int64_t v) {
  if (v <= 0) return "00";
  if (v <= 9) return fmt::format("0{}", v);
  return fmt::format("{}", v);
}
}  // namespace

// 93784 seconds give "01:02:03:04". A time already passed shows as zeros, though allSec keeps the
// negative value.
std::string CrateInfo::GetTimerAsString() {
  allSec = TimeStamp::Until(timeStamp, ProfileClock::GameNow());
  const int64_t s = allSec > 0 ? allSec : 0;
  return fmt::format("{}:{}:{}:{}", TwoDigits(s / 86400), TwoDigits(s % 86400 / 3600), TwoDigits(s % 3600 / 60),
                     TwoDigits(s % 60));
}

int64_t CrateInfo::GetTimeInSec() const { return TimeStamp::Until(timeStamp, ProfileClock::GameNow()); }

void CrateInfo::AddCrate(bool isFree, int numAdd, bool /*isAD: adverts give no different crate*/) {
  if (isFree && IsSmall()) {
    // With one opening left the count drops to 0 and the crates are added. With none left it would
    // reach -1, so it is put back to 0 and the call ends without adding or saving. Other sizes
    // skip this block even when isFree is set.
    num_Free -= 1;
    if (num_Free < 0) {
      num_Free = 0;
      return;
    }
  }
  num += numAdd;
  PlayerInfo::SaveCrates();
}

void CrateInfo::RemoveCrate() {
  num -= 1;
  if (num <= 0) {
    // Calling this with an empty stock keeps it at 0 and restarts the timer.
    num = 0;
    timeStamp = crateData ? crateData->ResetTimer() : ProfileClock::GameNow();
  }
  PlayerInfo::SaveCrates();
}

namespace {
// Uniform in [low, high); equal (or reversed) bounds give low.
int RollAmount(const CrateData_Item& item) {
  // Bounds of 10 and 15 give 10 to 14.
  if (item.num_max <= item.num_min) return item.num_min;
  return item.num_min + AllData::RandomIndex(item.num_max - item.num_min);
}
}  // namespace

void CrateInfo::GenerateContent() {
  rewardList.clear();
  if (!crateData) return;
  reward_Gold = 0;
  reward_Money = 0;
  if (auto gold = crateData->GetItemCurrency(Currency::Gold)) {
    reward_Gold = RollAmount(*gold);
    // The amount goes into the shared item because granting reads num from there; another roll of
    // this kind overwrites it.
    gold->num = reward_Gold;
    if (reward_Gold > 0) rewardList.push_back(gold);
  }
  if (auto cash = crateData->GetItemCurrency(Currency::Money)) {
    reward_Money = RollAmount(*cash);
    cash->num = reward_Money;
    if (reward_Money > 0) rewardList.push_back(cash);
  }
  // Each draw is independent, so one item can appear several times in the list as the same object.
  // A null means no candidate exists, so further draws are pointless.
  for (int i = 0; i < crateData->rewardNum; ++i) {
    auto item = crateData->GetItemRandom();
    if (!item) break;
    rewardList.push_back(item);
  }
}
