/*
 * Fills one day cell from its reward and the calendar's position, and passes a tap on to the
 * window. Setup reads the calendar once and does not follow it, so it has to run again after the
 * position moves.
 */
#include "rewards/UI_DRItem.h"

#include "platform/ui.h"
#include "rewards/CrateData_Item.h"
#include "rewards/DRController.h"
#include "rewards/UI_DR.h"

UI_DRItem::UI_DRItem() { RegisterMethod("Click", [this] { Click(); }); }

void UI_DRItem::Describe(FieldVisitor& f) {
  f("txt_Day", txt_Day);
  f("txt_Num", txt_Num);
  f("img_Icon", img_Icon);
  f("go_Selected", go_Selected);
  f("go_Available", go_Available);
  f("go_Received", go_Received);
}

void UI_DRItem::Setup(std::shared_ptr<CrateData_Item> reward, int dayNumber) {
  item = std::move(reward);
  number = dayNumber;
  if (txt_Day) txt_Day->text = "Day " + std::to_string(number);
  if (item && txt_Num) txt_Num->text = UI_DR::RewardNum(*item);
  if (item && img_Icon) img_Icon->sprite = UI_DR::RewardIcon(*item);
  const DRController* calendar = DRController::instance;
  const int current = calendar != nullptr ? calendar->rewardCurr : 0;
  // rewardCurr counts from 0 and number from 1: with rewardCurr 2, cell 3 is selected and cells 1
  // and 2 show as received.
  const bool selected = number == current + 1;
  if (go_Selected) go_Selected->SetActive(selected);
  if (go_Available) go_Available->SetActive(selected && calendar != nullptr && calendar->IsAvailable());
  // Only the days claimed in this pass through the list.
  if (go_Received) go_Received->SetActive(number - 1 < current);
}

void UI_DRItem::Click() {
  if (UI_DR* window = UI_DR::instance) window->Click_Select(this);
}

DUSTLINE_COMPONENT(UI_DRItem)
