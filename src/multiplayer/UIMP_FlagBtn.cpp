/*
 * Shows one catalogue flag as it stands for a given car and hands taps to the main menu, which
 * reads flagData and the lock back from the button.
 */
#include "multiplayer/UIMP_FlagBtn.h"

#include "core/CarInfo.h"
#include "core/FlagData.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "platform/ui.h"

void UIMP_FlagBtn::Describe(FieldVisitor& f) {
  f("img_Flag", img_Flag);
  f("go_Lock", go_Lock);
  f("go_Selected", go_Selected);
}

void UIMP_FlagBtn::Setup(const CarInfo& carInfo, const std::shared_ptr<FlagData>& flag) {
  flagData = flag;
  // A null flag leaves the pictures untouched, and the menu ignores taps on such a button.
  if (flag == nullptr) return;
  if (img_Flag) img_Flag->sprite = flag->icon;
  if (go_Lock) go_Lock->SetActive(!carInfo.HasFlag(flag->displayName));
  if (go_Selected) go_Selected->SetActive(carInfo.flag_curr && carInfo.flag_curr->displayName == flag->displayName);
}

void UIMP_FlagBtn::Click() {
  if (UIMP_MainMenu* menu = UIMP_MainMenu::instance) menu->Click_Flag_Select(this);
}

DUSTLINE_COMPONENT(UIMP_FlagBtn)
DUSTLINE_METHOD(UIMP_FlagBtn, Click)
