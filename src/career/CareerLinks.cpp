/*
 * Forwards career requests to singletons that may not exist, looking each instance up at the time
 * of the call and keeping no state here. Queries answer with a neutral or stored value when their
 * service is absent, and commands to an absent service do nothing, so career code needs no null
 * checks. ProgressStore stands in for the rating service and for the garage when these are
 * missing. Hub windows are switched through the garage controller, while league, weather, save and
 * analytics calls go to their own services.
 */
#include "career/CareerLinks.h"

#include "career/AreaInfo.h"
#include "career/LocationInfo.h"
#include "career/UI_Locations.h"
#include "core/AudioController.h"
#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/CheckInternet.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/LeagueController.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "rewards/AchievementSet.h"
#include "rewards/FuelTicketController.h"
#include "run/BonusController.h"
#include "run/UI_Bonus.h"
#include "run/UI_Controller.h"
#include "run/WeatherManager.h"
#include "shop/ADRating.h"
#include "shop/RewardWorking.h"
#include "shop/UI_SingleShopController.h"

// Every service here may be absent (tests, the headless job, a scene without a
// hub); each call then takes the fallback its declaration names.

bool CareerLinks::IsInternet() { return CheckInternet::instance && CheckInternet::instance->internet(); }

// A rating object already marked destroyed counts as missing, so its leftover value is not used.
// If the store holds no "ADRating" either, the answer is 50.
int CareerLinks::AdRating() {
  ADRating* rating = ADRating::instance;
  if (rating != nullptr && !rating->destroyed) return rating->rating;
  // Without the service its stored value (its own default) still tells the allowance.
  return ProgressStore::GetInt("ADRating", 50);
}

// The result says only that the check was started, not that there is a connection. On false
// neither callback has been handed on, so the caller has to carry on by itself.
bool CareerLinks::CheckInternetFromPlay(std::function<void(bool)> setFlag, std::function<void()> pressAgain) {
  if (!CheckInternet::instance) return false;
  CheckInternet::instance->CheckFromPlay(setFlag, pressAgain);
  return true;
}

bool CareerLinks::IsDisableAds() { return ProgressStore::GetBool("DisableAds", false); }

// A missing or destroyed controller reads as "not in use", so a scene without one does not hold
// runs back for lack of tickets.
bool CareerLinks::FuelTicketsInUse() {
  FuelTicketController* fuel = FuelTicketController::instance;
  return fuel != nullptr && !fuel->destroyed && fuel->isOnOffline;
}

// 0 stands both for an empty stock and for no controller; FuelTicketsInUse tells the two apart.
int CareerLinks::FuelSingle() {
  return FuelTicketController::instance ? FuelTicketController::instance->fuel_Single : 0;
}

// Goes through PlayerInfo instead of writing fuel_Single, and looks at no balance first: a caller
// that depends on having a ticket must ask FuelSingle before.
void CareerLinks::SpendFuelTicket() { PlayerInfo::SetCurrency(Currency::FuelSingle, false, 1); }

std::string CareerLinks::GarageCarSettingsName() {
  if (CarSettings::instance) return CarSettings::instance->name;
  // No garage car shown (a job without the hub): the car stored last.
  return ProgressStore::GetString("curCarName", "");
}

// The scan does not stop at a hit, so with the same settings name at 2 and 5 the result is 5. A
// result of 0 can mean the first car, no match or no catalogue; take it as a default choice, not
// as proof that the car exists.
int CareerLinks::CatalogueIndexOfSettingsName(const std::string& settingsName) {
  if (!CarsList::instance) return 0;
  int index = 0;
  const auto& cars = CarsList::instance->cars;
  for (size_t i = 0; i < cars.size(); ++i) {
    // An entry without settings is passed over but still counted, so the result remains an index
    // into the catalogue itself.
    CarSettings* settings = CarsList::SettingsOf(cars[i]);
    if (settings && settings->name == settingsName) index = static_cast<int>(i);
  }
  return index;
}

std::string CareerLinks::GarageCarTemplateName() {
  if (!CarsList::instance) return "";
  // The garage's current index; without the garage, the index Play just stored.
  int index = GarageController::instance ? GarageController::instance->currentCar
                                         : ProgressStore::GetInt("currenCar", 0);
  const auto& cars = CarsList::instance->cars;
  // The index may come from storage, and the catalogue may be empty or shorter than when it was
  // stored. With 10 cars, index 9 is accepted, while 10 and -1 give "".
  if (index < 0 || index >= static_cast<int>(cars.size())) return "";
  return CarsList::TemplateName(cars[index]);
}

// An absent or empty catalogue cannot disprove a name, so the car is accepted. Otherwise a
// negative index from FindCarID marks it as unknown.
bool CareerLinks::IsKnownCar(const std::string& templateName) {
  if (!CarsList::instance || CarsList::instance->cars.empty()) return true;
  return CarsList::instance->FindCarID(templateName) >= 0;
}

std::string CareerLinks::CarDisplayName(const std::string& templateName) {
  return CarsList::instance ? CarsList::instance->GetCarSettingsName(templateName) : templateName;
}

void CareerLinks::ShowNoInternetWindow() {
  if (UI_Garage_controller::instance) UI_Garage_controller::SetShown(UI_Garage_controller::instance->winNoInet, true);
}

void CareerLinks::ShowLoadingWindow() {
  if (UI_Garage_controller::instance) UI_Garage_controller::SetShown(UI_Garage_controller::instance->winLoad, true);
}

bool CareerLinks::HasBonusService() {
  // The pre-run window calls LoadScene when the player confirms, so it is asked
  // for only when it is there to do so (a job without the hub loads at once).
  RewardWorking* ads = RewardWorking::instance;
  // The bonus controller, its window and a ready ad are all needed; the null test on ads has to
  // stay ahead of GetReadyAds.
  return BonusController::instance && UI_Bonus::instance && ads && ads->GetReadyAds();
}

// This only opens the window and loads nothing. Ask HasBonusService first: without a window the
// call does nothing, and no confirmation would follow to start the run.
void CareerLinks::ShowBonusWindow() {
  if (UI_Bonus* window = UI_Bonus::instance) window->gameObject->SetActive(true);
}

void CareerLinks::RefreshHubGates() {
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->SetupCloseBtns();
}

void CareerLinks::SetHubMoney(int money) {
  if (!UI_Garage_controller::instance) return;
  UI_Garage_controller::instance->SetMoneyMirror(money);
}

void CareerLinks::OpenCoinsShop() {
  if (!UI_SingleShopController::instance) return;
  UI_SingleShopController::instance->OpenMainWindow();
  UI_SingleShopController::instance->OpenWindow("coins");
}

// Setup runs only while the window is on screen, so this can be called after a progress change
// without building a hidden list.
void CareerLinks::RefreshLocationsWindow() {
  UI_Locations* window = UI_Locations::instance;
  if (window && window->gameObject->ActiveInHierarchy()) window->Setup();
}

void CareerLinks::ShowLocationCarInfo(const std::string& carIcon) {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (!hub) return;
  // The picture is set before the window is shown, so the window does not come up with the
  // previous car's icon.
  if (hub->img_LocationCarInfo) hub->img_LocationCarInfo->sprite = carIcon;
  UI_Garage_controller::SetShown(hub->win_LocationCarInfo, true);
}

void CareerLinks::ShowDailyLoadingWindow() {
  if (UI_Garage_controller::instance) UI_Garage_controller::SetShown(UI_Garage_controller::instance->winLoadDailyMode, true);
}

void CareerLinks::ShowLevelLoading(int screen) {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (!hub) return;
  UI_Garage_controller::SetShown(hub->winLoad, true);
  // The picture container may be absent; the loading window then stands alone.
  if (GameObject* screens = hub->loadScreens.Get()) {
    screens->SetActive(true);
    const auto children = screens->transform->Children();
    // Screens count from 1 and children from 0: screen 3 turns on child 2 and turns the others
    // off. A number outside the range leaves each picture off while the loading window stays up,
    // hence the warning below.
    for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject->SetActive(static_cast<int>(i) + 1 == screen);
    if (screen < 1 || screen > static_cast<int>(children.size()))
      Log::Warning("CareerLinks: no loading picture {} of {}", screen, children.size());
  }
}

// Only the container is hidden; the picture chosen last stays active inside it until
// ShowLevelLoading sets the children again.
void CareerLinks::HideLevelLoading() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (!hub) return;
  UI_Garage_controller::SetShown(hub->winLoad, false);
  UI_Garage_controller::SetShown(hub->loadScreens, false);
}

void CareerLinks::HideBuyLevels() {
  if (UI_Garage_controller::instance) UI_Garage_controller::SetShown(UI_Garage_controller::instance->btnBuyLevels, false);
}

std::string CareerLinks::Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

void CareerLinks::PlayClick() {
  if (AudioController::instance) AudioController::instance->Play("click");
}

void CareerLinks::ShowEndOfLocationAd() {
  if (UI_Controller::instance) UI_Controller::instance->ShowAds();
}

// With a league controller present the flag is written on both paths, so a rated mark from an
// earlier run cannot carry over to a run that does not qualify. The replay level is set for rated
// runs only.
void CareerLinks::MarkRatedRun(const std::string& sceneName) {
  LeagueController* league = LeagueController::instance;
  if (!league) return;
  // Points need an account to go to, a league to go into and the connection now.
  const bool online = CheckInternet::instance != nullptr && CheckInternet::instance->IsVerifiedNow();
  if (!online || PlayfabController::instance == nullptr || !PlayfabController::instance->isLogin ||
      league->stat.empty()) {
    Log::Debug("CareerLinks: not signed in to the league; the run is not rated");
    league->isRatingGame = false;
    return;
  }
  league->isRatingGame = true;
  league->SetReplayLevel(sceneName);
}

void CareerLinks::ApplyLocationWeather(int weather) {
  // The range is tested before the cast because the cast itself checks nothing: 0 and 7 pass, -1
  // and 8 are logged and no weather is set.
  if (weather < 0 || weather > 7) {
    Log::Error("CareerLinks: the location names weather {}, which is no weather", weather);
    return;
  }
  if (WeatherManager* manager = WeatherManager::instance) manager->SetWeatherLate(static_cast<WeatherType>(weather));
}

// A failed load is logged but not reported back to the caller.
void CareerLinks::LoadScene(const std::string& sceneName) {
  if (!SceneManager::LoadScene(sceneName)) Log::Error("CareerLinks: location scene {} did not load", sceneName);
}

void CareerLinks::PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}

void CareerLinks::ReportLocation(const std::string& locationId, const std::string& status, int stars) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->Location(locationId, status, stars);
}

// The event is sent without the location, and nothing here stops a repeat, so calling it once per
// location is up to the caller.
void CareerLinks::ReportFirstFinish(const LocationInfo&) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->AdjustLocation();
}

// The price is read through the definition, so a location without one is not reported. The text
// prefix keeps location, old-level and area purchases apart in the same Coins event.
void CareerLinks::ReportLocationPurchase(const LocationInfo& location) {
  if (AnalyticEvents::instance && location.locationData)
    AnalyticEvents::instance->Coins(location.locationData->price, "", "open_loc_" + location.Id());
}

void CareerLinks::ReportOldLevelPurchase(int price, const std::string& sceneName) {
  if (AnalyticEvents::instance) AnalyticEvents::instance->Coins(price, "", "open_old_loc_" + sceneName);
}

void CareerLinks::ReportAllWorld() {
  if (AchievementSet::instance) AchievementSet::instance->AllWorld();
}

void CareerLinks::ReportDiscoverer() {
  if (AchievementSet::instance) AchievementSet::instance->Discoverer();
}

// An area whose Id is "Area_2" is reported as "open_area_Area_2" with its single-player money
// price; one without a definition is left out.
void CareerLinks::ReportAreaPurchase(const AreaInfo& area) {
  if (AnalyticEvents::instance && area.areaData) {
    AnalyticEvents::instance->Coins(area.areaData->price_Money, "", "open_area_" + area.Id());
  }
}
