/*
 * Fills one location entry and passes its clicks on: a tap hands the item itself to the window, a
 * tap on the badge shows the reward car's picture. Setup also works out whether that car is still
 * to be won, and its answer, kept in car, drives both the badge and ClickCar.
 */
#include "career/UI_Locations_LocationItem.h"

#include "career/CareerLinks.h"
#include "career/UI_Locations.h"
#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(UI_Locations_LocationItem)
DUSTLINE_METHOD(UI_Locations_LocationItem, Click)
DUSTLINE_METHOD(UI_Locations_LocationItem, ClickCar)

void UI_Locations_LocationItem::Describe(FieldVisitor& f) {
  f("txt_Name", txt_Name);
  f("txt_Num", txt_Num);
  f("img_Icon", img_Icon);
  f("img_CarInfo", img_CarInfo);
  f("go_Selected", go_Selected);
  f("go_Lock", go_Lock);
  f("winCarInfo", winCarInfo);
  f("danger", danger);
  f("stars", stars);
}

void UI_Locations_LocationItem::Setup(const std::shared_ptr<LocationInfo>& info, bool canPlay, int number) {
  locationInfo = info;
  isCanPlay = canPlay;
  if (!info || !info->locationData) return;
  const LocationData& data = *info->locationData;
  if (txt_Name) txt_Name->text = CareerLinks::Localised(data.GetDisplayName());
  if (txt_Num) txt_Num->text = std::to_string(number);
  if (img_Icon) img_Icon->sprite = data.GetIcon();
  if (go_Lock) go_Lock->SetActive(!canPlay);
  // With info->stars() at 2, elements 0 and 1 are shown and the rest hidden, so an item set up
  // again with fewer stars loses the extra ones.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < info->stars());
  // Emptied first, so an item set up again does not keep the former location's car when the new
  // one offers none.
  car.Reset();
  CarsList* cars = CarsList::instance;
  if (!data.bestTime_Reward_Car.empty() && cars) {
    if (CarSettings* settings = cars->GetCarSettings(data.bestTime_Reward_Car)) {
      bool opened = false;
      // Opened cars are matched by template name, not by comparing pointers with settings.
      for (const auto& c : cars->carsOpened)
        if (c && CarsList::TemplateName(c.Get()) == data.bestTime_Reward_Car) opened = true;
      if (!opened) car = Ref<CarSettings>(settings);
    }
  }
  if (winCarInfo) winCarInfo->SetActive(static_cast<bool>(car));
  if (car && img_CarInfo) img_CarInfo->sprite = car->icon;
  if (danger) danger->SetActive(data.isDanger);
}

void UI_Locations_LocationItem::Click() {
  if (UI_Locations* window = UI_Locations::instance) window->Click_LocationSelect(this);
}

void UI_Locations_LocationItem::ClickCar() {
  if (car) CareerLinks::ShowLocationCarInfo(car->icon);
}
