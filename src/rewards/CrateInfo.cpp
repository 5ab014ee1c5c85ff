#include "rewards/CrateInfo.h"

#include "core/PlayerInfo.h"
#include "core/ProfileClock.h"
#include "rewards/CrateData.h"

#include <fmt/format.h>

CrateInfo::CrateInfo(std::shared_ptr<CrateData> crateData_, int64_t timeStamp_, int num_, int64_t timeStamp_Free_,
                     int num_Free_)
    : timeStamp(timeStamp_), num(num_), timeStamp_Free(timeStamp_Free_), num_Free(num_Free_),
      crateData(std::move(crateData_)) {
  if (crateData) crateName = crateData->crateName;
  refreshedAtCreation = RefreshFree();
}

std::string CrateInfo::GetInfoAsString() const {
  return fmt::format("{},{},{},{},{}", crateName, timeStamp, num, timeStamp_Free, num_Free);
}

bool CrateInfo::IsSmall() const { return crateData && crateData->size == CrateData::Size::Small; }

bool CrateInfo::IsAvailable() {
  allSec = timeStamp - ProfileClock::GameNow();
  return allSec <= 0 || num > 0;
}

bool CrateInfo::IsAvailable_Free() {
  allSec_Free = timeStamp_Free - ProfileClock::GameNow();
  return allSec_Free <= 0;
}

bool CrateInfo::RefreshFree() {
  if (!IsSmall() || !IsAvailable_Free()) return false;
  timeStamp_Free = ProfileClock::GameNow() + 86400;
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

std::string CrateInfo::GetTimerAsString() {
  allSec = timeStamp - ProfileClock::GameNow();
  const int64_t s = allSec > 0 ? allSec : 0;
  return fmt::format("{}:{}:{}:{}", TwoDigits(s / 86400), TwoDigits(s % 86400 / 3600), TwoDigits(s % 3600 / 60),
                     TwoDigits(s % 60));
}

int64_t CrateInfo::GetTimeInSec() const { return timeStamp - ProfileClock::GameNow(); }

void CrateInfo::AddCrate(bool isFree, int numAdd, bool /*isAD: adverts give no different crate*/) {
  if (isFree && IsSmall()) {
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
    num = 0;
    timeStamp = crateData ? crateData->ResetTimer() : ProfileClock::GameNow();
  }
  PlayerInfo::SaveCrates();
}
