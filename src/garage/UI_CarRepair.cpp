/*
 * Fills the repaired-car popup and, on a tap, makes that car the garage's current one. Setup must
 * come first, because ClickSelect takes the car from the field it stores. The selection then goes
 * through the garage, the sorted catalogue and the carousel, in that order.
 */
#include "garage/UI_CarRepair.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarRepair.h"
#include "garage/CarRepairController.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "platform/ui.h"

#include <algorithm>

UI_CarRepair::UI_CarRepair() = default;

UI_CarRepair::~UI_CarRepair() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_CarRepair::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
}

void UI_CarRepair::Setup(const std::shared_ptr<CarRepair>& repaired) {
  // Registration happens here and not at construction, so `instance` stays empty until a popup has
  // been filled once.
  instance = this;
  car = repaired;
  if (car == nullptr) return;
  const CarSettings* settings = CarsList::instance ? CarsList::instance->GetCarSettings(car->carNamePrefab) : nullptr;
  if (img_Icon) img_Icon->sprite = settings != nullptr ? settings->icon : "";
  UI_Garage_controller::SetText(txt_Name, car->carNamePrefab);
  if (CarRepairController* repair = CarRepairController::instance) {
    auto& done = repair->carsRepaired;
    // Removal compares the shared pointers, so it drops this very repair entry and not others with
    // the same car name.
    done.erase(std::remove(done.begin(), done.end(), car), done.end());
  }
}

void UI_CarRepair::ClickSelect() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub != nullptr) {
    hub->DisableAllWindows();
    UI_Garage_controller::SetShown(hub->winCars, true);
  }
  CarsList* list = CarsList::instance;
  GarageController* garage = GarageController::instance;
  if (car != nullptr && list != nullptr && garage != nullptr) {
    const int id = list->FindCarID(car->carNamePrefab);
    // A name the catalogue does not know gives a negative id; the garage then keeps its current
    // car.
    if (id >= 0) garage->currentCar = id;
  }
  if (list) list->SetupCarsSorted();
  // A step of 0 changes to the car at currentCar, which is why that index is set before this call.
  if (garage) garage->ChangeCar3(0, false);
  if (GarageLinks::CarouselExists()) {
    GarageLinks::CarouselInit();
    GarageLinks::CarouselSpin(-1);
  }
  // A new car still waiting to be announced gets its owned flag here. IsReached accepts that flag
  // regardless of experience, and clearing the name stops the same car from being handled twice.
  if (!PlayerInfoOffline::carNew.empty()) {
    ProgressStore::SetBool(PlayerInfoOffline::carNew, true);
    ProgressStore::Save();
    PlayerInfoOffline::carNew.clear();
  }
  if (hub != nullptr) UI_Garage_controller::SetShown(hub->win_RepairCar, false);
}

DUSTLINE_COMPONENT(UI_CarRepair)
DUSTLINE_METHOD(UI_CarRepair, ClickSelect)
