#include "career/UI_Locations.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

UI_Locations* UI_Locations::instance = nullptr;

UI_Locations::UI_Locations() { instance = this; }

UI_Locations::~UI_Locations() {
  if (instance == this) instance = nullptr;
}

void UI_Locations::Update(float unscaledDeltaTime) {
  if (rearmIn < 0) return;
  rearmIn -= unscaledDeltaTime;
  if (rearmIn <= 0) {
    rearmIn = -1;
    isCheckInetTrue();
  }
}

bool UI_Locations::Click_Play() {
  if (!locationCurr || !locationCurr->locationData) {
    Log::Warning("UI_Locations: Play without a selected location");
    return false;
  }
  // Connectivity first: the offline allowance and the no-ads product stand in for it.
  bool allowed = ProgressStore::GetBool("DisableAds", false) || CareerLinks::AdRating() != 0 ||
                 CareerLinks::IsInternet();
  if (!allowed) {
    if (isCheckInet && !pressFromCheck) {
      bool handed = CareerLinks::CheckInternetFromPlay([this](bool verdict) { isCheckInet = verdict; },
                                                       [this] {
                                                         pressFromCheck = true;
                                                         Click_Play();
                                                         pressFromCheck = false;
                                                       });
      if (handed) return false;
      isCheckInet = false;  // no checker to ask: fall through to the window
    }
    CareerLinks::ShowNoInternetWindow();
    rearmIn = 1.0f;
    return false;
  }

  if (CareerLinks::FuelTicketsInUse()) {
    if (CareerLinks::FuelSingle() <= 0) {
      Log::Error("Не хватает бензина!");
      alertFuelShown = true;
      return false;
    }
    CareerLinks::SpendFuelTicket();
  }

  const std::string carName = CareerLinks::GarageCarSettingsName();
  ProgressStore::SetString("curCarName", carName);
  ProgressStore::SetInt("currenCar", CareerLinks::CatalogueIndexOfSettingsName(carName));
  ProgressStore::Save();
  CareerLinks::PushSave();

  Log::Debug("Грузим сцену локации {}: {}", locationCurr->locationData->GetDisplayName(),
             locationCurr->locationData->sceneName);
  if (LocationsController::instance) LocationsController::instance->LoadLocationLevel(locationCurr);
  return true;
}
