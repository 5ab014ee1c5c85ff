#include "career/CareerLinks.h"

#include "career/AreaInfo.h"
#include "career/LocationInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "rewards/FuelTicketController.h"
#include "shop/RewardWorking.h"
#include "platform/log.h"

// Services not built yet answer with their fallback here; each one is replaced
// by the real call as soon as its service exists.

bool CareerLinks::IsInternet() { return false; }

int CareerLinks::AdRating() { return ProgressStore::GetInt("ADRating", 50); }

bool CareerLinks::CheckInternetFromPlay(std::function<void(bool)>, std::function<void()>) { return false; }

bool CareerLinks::IsDisableAds() { return ProgressStore::GetBool("DisableAds", false); }

bool CareerLinks::FuelTicketsInUse() {
  return FuelTicketController::instance && FuelTicketController::instance->isOnOffline;
}

int CareerLinks::FuelSingle() {
  return FuelTicketController::instance ? FuelTicketController::instance->fuel_Single : 0;
}

void CareerLinks::SpendFuelTicket() {}

std::string CareerLinks::GarageCarSettingsName() { return ProgressStore::GetString("curCarName", "MiJCar"); }

int CareerLinks::CatalogueIndexOfSettingsName(const std::string&) { return 0; }

std::string CareerLinks::GarageCarTemplateName() { return ""; }

bool CareerLinks::IsKnownCar(const std::string&) { return true; }

std::string CareerLinks::CarDisplayName(const std::string& templateName) { return templateName; }

void CareerLinks::ShowNoInternetWindow() { Log::Debug("CareerLinks: no-internet window"); }

void CareerLinks::ShowLoadingWindow() {}

bool CareerLinks::HasBonusService() { return false; }

void CareerLinks::ShowBonusWindow() {}

void CareerLinks::RefreshHubGates() {}

void CareerLinks::SetHubMoney(int money) {
  if (!UI_Garage_controller::instance) return;
  UI_Garage_controller::instance->money = money;
  UI_Garage_controller::instance->moneyText = std::to_string(money);
}

void CareerLinks::OpenCoinsShop() {}

void CareerLinks::RefreshLocationsWindow() {}

void CareerLinks::ShowEndOfLocationAd() {
  if (RewardWorking::instance) RewardWorking::instance->ShowAds();
}

void CareerLinks::MarkRatedRun(const std::string&) {}

void CareerLinks::ApplyLocationWeather(int) {}

void CareerLinks::LoadScene(const std::string& sceneName) { Log::Debug("CareerLinks: load scene {}", sceneName); }

void CareerLinks::PushSave() {}

void CareerLinks::ReportLocation(const std::string& locationId, const std::string& status, int stars) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->Location(locationId, status, stars);
}

void CareerLinks::ReportFirstFinish(const LocationInfo&) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->AdjustLocation();
}

void CareerLinks::ReportAreaPurchase(const AreaInfo& area) {
  if (AnalyticEvents::instance && area.areaData) {
    AnalyticEvents::instance->Coins(area.areaData->price_Money, "", "open_area_" + area.Id());
  }
}
