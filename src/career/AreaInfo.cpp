/*
 * Keeps one area's bought flag next to its designer data, and works out its progress from the
 * stars that LocationsController holds for its locations. Buy takes the price from the stored
 * money and leaves the flag, the saving and the window refresh to SetProgress.
 */
#include "career/AreaInfo.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "career/ProgressText.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

#include <cmath>

// Returned by reference, so the empty text has to be static to outlive the call.
const std::string& AreaInfo::Id() const {
  static const std::string empty;
  return areaData ? areaData->Id : empty;
}

std::string AreaInfo::GetInfoAsString() const {
  if (!areaData) return "";
  return areaData->Id + "," + ProgressText::WriteBool(isBuyed);
}

void AreaInfo::SetProgress(bool bought) {
  isBuyed = bought;
  if (LocationsController::instance) {
    LocationsController::instance->SaveProgress();
    LocationsController::instance->RefreshWindow();
  }
  Log::Debug("Установили прогресс для области {}: {}", areaData ? areaData->GetDisplayName() : std::string(),
             ProgressText::WriteBool(bought));
}

int AreaInfo::GetProgressInPercent() const {
  if (!areaData || areaData->locations.empty()) return 0;
  LocationsController* service = LocationsController::instance;
  int starsSum = 0;
  for (const auto& loc : areaData->locations) {
    if (!loc || !service) continue;
    if (auto info = service->GetLocationProgress(loc->Id)) starsSum += info->stars();
  }
  // Four stars per location make 100%, and one without progress still counts in the divisor: 5
  // stars over three locations are 41.67, rounded to 42.
  double percent = 100.0 * starsSum / (4.0 * static_cast<double>(areaData->locations.size()));
  return static_cast<int>(std::nearbyint(percent));
}

// One star is enough per location; an area with an empty list counts as finished.
bool AreaInfo::IsAllLocationsIsFinish() const {
  if (!areaData) return false;
  LocationsController* service = LocationsController::instance;
  for (const auto& loc : areaData->locations) {
    if (!loc || !service) return false;
    auto info = service->GetLocationProgress(loc->Id);
    if (!info || info->stars() < 1) return false;
  }
  return true;
}

bool AreaInfo::Buy() {
  if (!areaData) return false;
  int money = ProgressStore::GetInt("money", 0);
  if (money < areaData->price_Money) {
    CareerLinks::OpenCoinsShop();
    Log::Debug("Мало денег!");
    return false;
  }
  int left = money - areaData->price_Money;
  ProgressStore::SetInt("money", left);
  CareerLinks::ReportAreaPurchase(*this);
  CareerLinks::SetHubMoney(left);
  Log::Debug("Купили область!");
  SetProgress(true);
  // Pushed last, once the money and the flag are both set.
  CareerLinks::PushSave();
  return true;
}
