/*
 * Shows one reward's name, count and icon, taken from its car if it names one and otherwise from
 * its craft item.
 */
#include "career/UI_DailyModeItem.h"

#include "core/CarsList.h"
#include "core/CarSettings.h"
#include "platform/ui.h"
#include "rewards/CrateData_Item.h"

DUSTLINE_COMPONENT(UI_DailyModeItem)

void UI_DailyModeItem::Describe(FieldVisitor& f) {
  f("txt_Name", txt_Name);
  f("txt_Num", txt_Num);
  f("img_Icon", img_Icon);
  f("go_Received", go_Received);
}

void UI_DailyModeItem::Setup(std::shared_ptr<CrateData_Item> reward, bool received) {
  rewardData = std::move(reward);
  if (go_Received) go_Received->SetActive(received);
  // The received mark is already set here; without a reward the texts and icon keep their earlier
  // values.
  if (!rewardData) return;
  // These stay empty for a reward with neither car nor craft, which blanks the view.
  std::string name, num, icon;
  if (!rewardData->carOffline.empty()) {
    // A car comes once, whatever the item's count.
    name = rewardData->carOffline;
    // The car's key serves as name and icon unless the list finds its settings.
    icon = rewardData->carOffline;
    if (CarsList* list = CarsList::instance) {
      if (const CarSettings* car = list->GetCarSettings(rewardData->carOffline)) {
        name = car->name;
        icon = car->icon;
      }
    }
    num = "x1";
  } else if (rewardData->craft) {
    name = rewardData->craft->GetDisplayName();
    icon = rewardData->craft->GetIcon();
    num = "x" + std::to_string(rewardData->num);
  }
  if (txt_Name) txt_Name->text = name;
  if (txt_Num) txt_Num->text = num;
  if (img_Icon) img_Icon->sprite = icon;
}
