#include "career/CareerLinks.h"

#include "career/AreaInfo.h"
#include "career/LocationInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

// Services not built yet answer with their fallback here; each one is replaced
// by the real call as soon as its service exists.

bool CareerLinks::IsInternet() { return false; }

int CareerLinks::AdRating() { return ProgressStore::GetInt("ADRating", 50); }

bool CareerLinks::CheckInternetFromPlay(std::function<void(bool)>, std::function<void()>) { return false; }

bool CareerLinks::IsDisableAds() { return ProgressStore::GetBool("DisableAds", false); }

bool CareerLinks::FuelTicketsInUse() { return false; }

int CareerLinks::FuelSingle() { return 0; }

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

void CareerLinks::SetHubMoney(int) {}

void CareerLinks::OpenCoinsShop() {}

void CareerLinks::RefreshLocationsWindow() {}

void CareerLinks::ShowEndOfLocationAd() {}

void CareerLinks::MarkRatedRun(const std::string&) {}

void CareerLinks::ApplyLocationWeather(int) {}

void CareerLinks::LoadScene(const std::string& sceneName) { Log::Debug("CareerLinks: load scene {}", sceneName); }

void CareerLinks::PushSave() {}

void CareerLinks::ReportLocation(const std::string&, const std::string&, int) {}

void CareerLinks::ReportFirstFinish(const LocationInfo&) {}

void CareerLinks::ReportAreaPurchase(const AreaInfo&) {}
