/*
 * Fills a popup with one car's icon and name and, on Continue, makes that car current in the
 * garage. Setup has to come before Click_Continue, because the click works from the car and
 * template name it stored. The click shows the hub's car window, turns the template into a car id,
 * refreshes the car list and carousel, and then records the pending car and hides the popup.
 */
#include "garage/UI_NewCar.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "platform/ui.h"

UI_NewCar::UI_NewCar() = default;

void UI_NewCar::Describe(FieldVisitor& f) {
  f("txt_CarName", txt_CarName);
  f("img_CarIcon", img_CarIcon);
}

void UI_NewCar::Setup(CarSettings* settings, const std::string& templateName) {
  car = settings;
  carTemplate = templateName;
  if (img_CarIcon) img_CarIcon->sprite = settings != nullptr ? settings->icon : "";
  if (txt_CarName) txt_CarName->text = settings != nullptr ? settings->name : templateName;
}

void UI_NewCar::Click_Continue() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub != nullptr) {
    hub->DisableAllWindows();
    UI_Garage_controller::SetShown(hub->winCars, true);
  }
  CarsList* list = CarsList::instance;
  std::string templateName = carTemplate;
  // A non-empty catalogue lookup by the settings' name wins; otherwise the template from Setup
  // stays, so a popup without settings can still select its car.
  if (car && list) {
    const std::string fromSettings = list->GetTemplateName(car->name);
    if (!fromSettings.empty()) templateName = fromSettings;
  }
  if (GarageController* garage = GarageController::instance) garage->currentCar = PlayerInfoOffline::GetCarID(templateName);
  if (list) list->SetupCarsSorted();
  if (GarageController::instance) GarageController::instance->ChangeCar3(0, false);
  if (GarageLinks::CarouselExists()) {
    GarageLinks::CarouselInit();
    GarageLinks::CarouselSpin(-1);
  }
  // carNew doubles as the pending mark and the store key, so an empty one must not be written.
  if (!PlayerInfoOffline::carNew.empty()) {
    // The pending car is the one announced; the catalogue names it by its template.
    ProgressStore::SetBool(PlayerInfoOffline::carNew, true);
    ProgressStore::Save();
  }
  PlayerInfoOffline::Setup();
  // Cleared after its last use as a key, so a later Continue does not record the same car again.
  PlayerInfoOffline::carNew.clear();
  if (hub != nullptr) UI_Garage_controller::SetShown(hub->win_NewCar, false);
}

DUSTLINE_COMPONENT(UI_NewCar)
DUSTLINE_METHOD(UI_NewCar, Click_Continue)
