/*
 * Turns a mode's record into its stored text and hands out its rewards, skipping records without a
 * mode.
 */
#include "career/DailyModeData.h"

#include "core/stores/ProgressStore.h"

std::string DailyModeInfo::GetInfoAsString() const {
  if (!dailyModeData) return "";
  return dailyModeData->Id + "," + std::to_string(progress) + "," + (isReceived ? "True" : "False");
}

void DailyModeInfo::GetRewards() {
  if (!dailyModeData) return;
  isReceived = true;
  for (const auto& item : dailyModeData->rewardList)
    if (item) item->SaveReward();
}

void DailyModeInfo::CheckRewards() {
  if (!dailyModeData || !isReceived) return;
  // Only items naming a car are checked, so other rewards are not granted a second time.
  for (const auto& item : dailyModeData->rewardList)
    if (item && !item->carOffline.empty() && !ProgressStore::GetBool(item->carOffline, false)) item->SaveReward();
}
