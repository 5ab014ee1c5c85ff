/*
 * Answers timing and content questions for a crate kind: when a timer started now would end, and
 * which reward a roll or a currency lookup finds. It keeps no player state; CrateInfo stores the
 * times and rolls the amounts. The items returned are the shared objects of rewardList, so a
 * change made through them is seen by everyone who holds the same item.
 */
#include "rewards/CrateData.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/ProfileClock.h"
#include "platform/log.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"

// One day, two hours and 30 minutes give 86400 + 7200 + 1800 = 95400. The casts come before the
// products so that a large day count cannot overflow int.
int64_t CrateData::GetTimeRecoveryInSeconds() const {
  return static_cast<int64_t>(timeRecovery_day) * 86400 + static_cast<int64_t>(timeRecovery_hour) * 3600 +
         static_cast<int64_t>(timeRecovery_min) * 60;
}

int64_t CrateData::ResetTimerFreeDay() const { return ProfileClock::GameNow() + 86400; }

int64_t CrateData::ResetTimer() const { return ProfileClock::GameNow() + GetTimeRecoveryInSeconds(); }

std::shared_ptr<CrateData_Item> CrateData::GetItemRandom() const {
  std::vector<std::shared_ptr<CrateData_Item>> candidates;
  for (const auto& item : rewardList) {
    // An item without a craft also passes this test, since the cast of a null pointer is null.
    if (!std::dynamic_pointer_cast<CurrencyData>(item->craft)) candidates.push_back(item);
  }
  if (candidates.empty()) {
    Log::Error("CrateData {}: no non-currency reward to roll", crateName);
    return nullptr;
  }
  auto item = candidates[static_cast<size_t>(AllData::RandomIndex(static_cast<int>(candidates.size())))];
  // Granting picks its own car; this one is only shown with the item.
  item->carRandom = item->cars.empty() ? PlayerInfo::GetRandomAvailableCarInfo() : nullptr;
  return item;
}

std::shared_ptr<CrateData_Item> CrateData::GetItemCurrency(Currency currency) const {
  for (const auto& item : rewardList) {
    auto data = std::dynamic_pointer_cast<CurrencyData>(item->craft);
    if (data && data->currency == currency) return item;
  }
  return nullptr;
}
