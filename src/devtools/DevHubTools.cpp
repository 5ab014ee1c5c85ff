/*
 * Handlers that either grant everything or wipe the progress store. The grant changes currencies,
 * cars and locations first, saves the store, and only then copies money and experience from it to
 * the hub and pushes to PlayFab, so both follow the saved values. The car list, locations, hub and
 * PlayFab singletons may be absent, and their steps are then skipped.
 */
#include "devtools/DevHubTools.h"

#include "career/LocationsController.h"
#include "core/CarsList.h"
#include "core/Currency.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

DUSTLINE_COMPONENT(DevHubTools)
DUSTLINE_METHOD(DevHubTools, Click_UnblockAll)
DUSTLINE_METHOD(DevHubTools, DeleteAll)
DUSTLINE_METHOD(DevHubTools, Click_DeletePrefs)

void DevHubTools::Click_UnblockAll() {
  for (Currency c : {Currency::ExpSingle, Currency::MoneySingle, Currency::Gold, Currency::Money, Currency::Fuel,
                     Currency::FuelSingle})
    PlayerInfo::SetCurrency(c, true, 1000000);
  if (CarsList::instance != nullptr)
    for (const auto& car : CarsList::instance->cars) ProgressStore::SetBool(CarsList::TemplateName(car.Get()), true);
  if (LocationsController* lc = LocationsController::instance) {
    // The loops below mark only entries already in the progress lists, so a controller that has
    // not loaded yet is loaded before them.
    if (!lc->isLoaded) lc->LoadData("", "");
    // Bought; finished flags and best times stay as they are (a time of -1 changes none).
    for (const auto& area : lc->areasProgress)
      if (area) area->isBuyed = true;
    for (const auto& loc : lc->locationsProgress)
      if (loc) loc->isBuyed = true;
    lc->SaveProgress();
  }
  ProgressStore::Save();
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    hub->SetMoneyMirror(ProgressStore::GetInt("money", 0));
    hub->SetExpMirror(ProgressStore::GetInt("exp", 0));
  }
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
  PlayerInfoOffline::TryViewNewCar();
}

void DevHubTools::DeleteAll() {
  Log::Info("DeleteAll");
  ProgressStore::DeleteAll();
}

void DevHubTools::Click_DeletePrefs() { ProgressStore::DeleteAll(); }
