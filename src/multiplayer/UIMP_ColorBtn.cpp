/*
 * Paints one colour button from a car's state and hands taps to the main menu, passing itself so
 * the menu can read colorData.
 */
#include "multiplayer/UIMP_ColorBtn.h"

#include "core/CarInfo.h"
#include "core/ColorData.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "platform/ui.h"

void UIMP_ColorBtn::Describe(FieldVisitor& f) {
  f("img_Color", img_Color);
  f("go_Lock", go_Lock);
  f("go_Selected", go_Selected);
}

void UIMP_ColorBtn::Setup(const CarInfo& carInfo, const std::shared_ptr<ColorData>& color) {
  colorData = color;
  if (color == nullptr) return;
  if (img_Color) img_Color->color = color->color;
  if (go_Lock) go_Lock->SetActive(!carInfo.HasColor(color->displayName));
  // The car may have no current colour, so that is tested before the names are compared.
  if (go_Selected)
    go_Selected->SetActive(carInfo.color_curr && carInfo.color_curr->displayName == color->displayName);
}

void UIMP_ColorBtn::Click() {
  if (UIMP_MainMenu* menu = UIMP_MainMenu::instance) menu->Click_Color_Select(this);
}

DUSTLINE_COMPONENT(UIMP_ColorBtn)
DUSTLINE_METHOD(UIMP_ColorBtn, Click)
