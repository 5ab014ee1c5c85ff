/*
 * Fills one area entry from its AreaInfo and turns its two buttons into actions on that area.
 * Setup has to run first, since both clicks use the area it stored and do nothing without one.
 */
#include "career/UI_Locations_AreaItem.h"

#include "career/CareerLinks.h"
#include "career/UI_Locations.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(UI_Locations_AreaItem)
DUSTLINE_METHOD(UI_Locations_AreaItem, Click_Buy)
DUSTLINE_METHOD(UI_Locations_AreaItem, Click_Play)

void UI_Locations_AreaItem::Describe(FieldVisitor& f) {
  f("txt_Name", txt_Name);
  f("txt_Price", txt_Price);
  f("txt_Progress", txt_Progress);
  f("img_Icon", img_Icon);
  f("go_Buy", go_Buy);
  f("go_Play", go_Play);
}

void UI_Locations_AreaItem::Setup(const std::shared_ptr<AreaInfo>& area) {
  areaInfo = area;
  if (!area || !area->areaData) return;
  const AreaData& data = *area->areaData;
  // Must come before the widgets are filled: the progress and the buy and play switches are read
  // from the area again below, so they reflect this call.
  if (!area->isBuyed && data.price_Money == 0) area->SetProgress(true);
  if (txt_Name) txt_Name->text = CareerLinks::Localised(data.GetDisplayName());
  if (txt_Price) txt_Price->text = std::to_string(data.price_Money);
  if (txt_Progress) txt_Progress->text = std::to_string(area->GetProgressInPercent()) + "%";
  if (img_Icon) img_Icon->sprite = data.GetIcon();
  if (go_Buy) go_Buy->SetActive(!area->isBuyed);
  if (go_Play) go_Play->SetActive(area->isBuyed);
}

void UI_Locations_AreaItem::Click_Buy() {
  if (areaInfo) areaInfo->Buy();
}

void UI_Locations_AreaItem::Click_Play() {
  UI_Locations* window = UI_Locations::instance;
  if (!window || !areaInfo) return;
  // Cleared first, so OpenArea runs with no current location left over.
  window->locationCurr.reset();
  window->OpenArea(areaInfo);
}
