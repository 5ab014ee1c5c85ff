/*
 * Shows a car's name and picture in the best-time window; a null car is stored but leaves the
 * widgets unchanged.
 */
#include "run/UI_BestTime.h"

#include "core/CarSettings.h"

DUSTLINE_COMPONENT(UI_BestTime)

void UI_BestTime::Describe(FieldVisitor& f) {
  f("txt_CarName", txt_CarName);
  f("img_CarIcon", img_CarIcon);
}

void UI_BestTime::Setup(CarSettings* shown) {
  car = shown;
  if (shown == nullptr) return;
  if (img_CarIcon) img_CarIcon->sprite = shown->icon;
  if (txt_CarName) txt_CarName->text = shown->name;
}
