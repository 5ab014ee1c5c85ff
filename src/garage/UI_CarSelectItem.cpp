/*
 * Fills one strip cell and redraws its marks. SetData and SetDataShadow decide what the cell
 * stands for by setting car, carType and isShadow together; RefreshCellView then draws a car cell
 * from the catalogue and the garage, and Click hands the cell itself to the carousel.
 */
#include "garage/UI_CarSelectItem.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "garage/GarageController.h"
#include "garage/UI_CarSelect.h"
#include "garage/UI_Garage_controller.h"

#include <algorithm>

void UI_CarSelectItem::Describe(FieldVisitor& f) {
  f("txt", txt);
  f("img", img);
  f("state_Selected", state_Selected);
  f("state_Open", state_Open);
  f("state_NoExp", state_NoExp);
  f("state_NoCraft", state_NoCraft);
  f("shadow_League", shadow_League);
  f("shadow_Offer", shadow_Offer);
  f("carTypeGO", carTypeGO);
}

CarSettings* UI_CarSelectItem::Settings() const { return car ? CarsList::SettingsOf(car.Get()) : nullptr; }

void UI_CarSelectItem::SetData(GameObject* carTemplate, int type) {
  car = carTemplate;
  carType = type;
  isShadow = false;
  RefreshCellView();
}

void UI_CarSelectItem::RefreshCellView() {
  // A shadow cell has no car to look up, so a refresh leaves the teaser as SetDataShadow drew it.
  if (isShadow) return;
  CarSettings* settings = Settings();
  CarsList* list = CarsList::instance;
  if (settings == nullptr || list == nullptr) return;
  UI_Garage_controller::SetText(txt, settings->name);
  if (img) img->sprite = settings->icon;
  const std::string templateName = CarsList::TemplateName(car.Get());
  const GarageController* garage = GarageController::instance;
  UI_Garage_controller::SetShown(state_Selected,
                                 garage != nullptr && list->FindCarID(templateName) == garage->currentCar);
  // Opened cars are matched by template identity, not by name. A car that is not opened shows one
  // of the two marks below, chosen by isCarTime; an opened one shows neither.
  const bool opened = std::any_of(list->carsOpened.begin(), list->carsOpened.end(),
                                  [&](const Ref<GameObject>& c) { return c.Get() == car.Get(); });
  UI_Garage_controller::SetShown(state_Open, opened);
  UI_Garage_controller::SetShown(state_NoExp, !settings->isCarTime && !opened);
  UI_Garage_controller::SetShown(state_NoCraft, settings->isCarTime && !opened);
  // With carType 2 only the badge at index 2 is lit; -1 matches no index, so every badge goes off.
  for (size_t i = 0; i < carTypeGO.size(); ++i)
    UI_Garage_controller::SetShown(carTypeGO[i], static_cast<int>(i) == carType);
}

void UI_CarSelectItem::SetDataShadow(bool isLeague) {
  car = nullptr;
  carType = -1;
  isShadow = true;
  UI_Garage_controller::SetShown(shadow_League, isLeague);
  UI_Garage_controller::SetShown(shadow_Offer, !isLeague);
}

bool UI_CarSelectItem::IsLeague() const { return isShadow && UI_Garage_controller::IsShown(shadow_League); }

void UI_CarSelectItem::Click() {
  if (UI_CarSelect* carousel = UI_CarSelect::instance) carousel->ClickItem(this);
}

DUSTLINE_COMPONENT(UI_CarSelectItem)
DUSTLINE_METHOD(UI_CarSelectItem, Click)
