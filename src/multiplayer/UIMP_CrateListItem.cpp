/*
 * Shows one crate definition and whether the player's record of it can be opened; UIMP_Crates sets
 * the selection mark.
 */
#include "multiplayer/UIMP_CrateListItem.h"

#include "core/PlayerInfo.h"
#include "multiplayer/UIMP_Crates.h"
#include "platform/ui.h"
#include "rewards/CrateData.h"

void UIMP_CrateListItem::Describe(FieldVisitor& f) {
  f("img_icon", img_icon);
  f("go_Selected", go_Selected);
  f("go_CanGet", go_CanGet);
}

void UIMP_CrateListItem::Setup(const std::shared_ptr<CrateData>& crate) {
  crateData = crate;
  if (crate == nullptr) return;
  if (img_icon) img_icon->sprite = crate->icon;
  // The player may have no record of this crate, which counts as not available.
  auto record = PlayerInfo::GetCreate(crate->crateName);
  if (go_CanGet) go_CanGet->SetActive(record != nullptr && record->IsAvailable());
}

void UIMP_CrateListItem::Click() {
  // False asks the screen to find this item by crate name and move the selection to it.
  if (UIMP_Crates* screen = UIMP_Crates::instance) screen->Click_Crate(this, false);
}

DUSTLINE_COMPONENT(UIMP_CrateListItem)
DUSTLINE_METHOD(UIMP_CrateListItem, Click)
