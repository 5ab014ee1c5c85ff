#include "career/UI_Locations.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(UI_Locations)
DUSTLINE_METHOD(UI_Locations, Click_Play)

UI_Locations::UI_Locations() {
  // Registered from construction: the reachability check presses Play again
  // through `instance`, also before the window's first frame.
  instance = this;
  RegisterMethod("isCheckInetTrue", [this] { isCheckInetTrue(); });
  RegisterMethod("CheckLoaded", [this] { CheckLoaded(); });
}

UI_Locations::~UI_Locations() {
  if (instance.Get() == this) instance.Reset();
}

void UI_Locations::Describe(FieldVisitor& f) {
  f("go_alertFuel", go_alertFuel);
  f("txt_location", txt_location);
}

void UI_Locations::OnEnable() { SelectCurrent(); }
// The career progress may arrive after the window is built (the data check of start-up).
void UI_Locations::Start() {
  SelectCurrent();
  LocationsController* service = LocationsController::instance;
  if (service && !service->isLoaded) InvokeRepeating("CheckLoaded", 1.0f, 1.0f);
}

void UI_Locations::CheckLoaded() {
  LocationsController* service = LocationsController::instance;
  if (service && !service->isLoaded && ++loadChecks > 4) service->LoadData("", "");
  if (!service || service->isLoaded) {
    CancelInvoke("CheckLoaded");
    SelectCurrent();
  }
}

void UI_Locations::SelectCurrent() {
  LocationsController* service = LocationsController::instance;
  if (!locationCurr && service) {
    if (service->locationCurr && service->IsLocationPlayable(*service->locationCurr)) {
      locationCurr = service->locationCurr;
    } else {
      for (const auto& info : service->locationsProgress) {
        if (!info || !info->locationData || !service->IsLocationPlayable(*info)) continue;
        locationCurr = info;
        if (!info->isFinished) break;
      }
    }
  }
  if (txt_location)
    txt_location->text = locationCurr && locationCurr->locationData ? locationCurr->locationData->GetDisplayName() : "";
}

bool UI_Locations::Click_Play() {
  if (!locationCurr || !locationCurr->locationData) {
    Log::Warning("UI_Locations: Play without a selected location");
    return false;
  }
  // Connectivity first: the offline allowance and the no-ads product stand in for it.
  bool allowed = CareerLinks::IsDisableAds() || CareerLinks::AdRating() != 0 ||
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
    Invoke("isCheckInetTrue", 1.0f);
    return false;
  }

  if (CareerLinks::FuelTicketsInUse()) {
    if (CareerLinks::FuelSingle() <= 0) {
      Log::Error("Не хватает бензина!");
      alertFuelShown = true;
      if (go_alertFuel) go_alertFuel->SetActive(true);
      return false;
    }
    CareerLinks::SpendFuelTicket();
  }

  const std::string carName = CareerLinks::GarageCarSettingsName();
  if (!carName.empty()) {
    ProgressStore::SetString("curCarName", carName);
    ProgressStore::SetInt("currenCar", CareerLinks::CatalogueIndexOfSettingsName(carName));
  } else {
    // No garage car shown and none stored (a fresh job without the hub): the
    // run drives its own default car rather than a car named "".
    Log::Debug("UI_Locations: no garage car; the run takes its default car");
  }
  ProgressStore::Save();
  CareerLinks::PushSave();

  Log::Debug("Грузим сцену локации {}: {}", locationCurr->locationData->GetDisplayName(),
             locationCurr->locationData->sceneName);
  if (LocationsController::instance) LocationsController::instance->LoadLocationLevel(locationCurr);
  return true;
}
