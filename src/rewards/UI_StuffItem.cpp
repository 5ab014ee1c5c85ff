/*
 * Shows one item as open, got or covered, and hands its button press to the controller. The reward
 * is built once from the designer's form, and Setup derives the marks from the controller's
 * progress each time it runs.
 */
#include "rewards/UI_StuffItem.h"

#include "platform/ui.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"
#include "rewards/StuffController.h"

UI_StuffItem::UI_StuffItem() { RegisterMethod("Click_AD", [this] { Click_AD(); }); }

void UI_StuffItem::Describe(FieldVisitor& f) {
  f("itemID", itemID);
  f("isFree", isFree);
  // The data's "reward" loads into rewardForm; the reward member is built from it in Resolve.
  f("reward", rewardForm);
  f("icon", icon);
  f("txt_Num", txt_Num);
  f("btnGet", btnGet);
  f("btnGot", btnGot);
  f("notActive", notActive);
}

void UI_StuffItem::Awake() { Resolve(); }

void UI_StuffItem::Resolve() {
  if (resolved) return;
  resolved = true;
  if (rewardForm.craft.kind.empty() && rewardForm.carOffline.empty()) {
    reward = std::make_shared<CrateData_Item>();  // no asset: the roulette decides
  } else {
    reward = rewardForm.Resolve("UI_StuffItem " + gameObject->name);
  }
}

void UI_StuffItem::Setup() {
  // The window may set its items up before they woke.
  Resolve();
  const StuffController* stuff = StuffController::instance;
  const int taken = stuff != nullptr ? stuff->currItemID : 0;
  // With currItemID 2 on the advert track, item 1 is got, item 2 is open and item 3 is covered.
  const bool got = !isFree && itemID < taken;
  if (btnGot) btnGot->SetActive(got);
  if (btnGet) btnGet->SetActive(!got);
  bool covered = !isFree && taken < itemID;
  // The free item stands outside the track, so only its own timer covers it.
  if (isFree) covered = stuff != nullptr && stuff->GetTimeFreeInSec() > 0;
  for (const Ref<GameObject>& cover : notActive)
    if (cover) cover->SetActive(covered);
  if (const auto* currency = reward ? dynamic_cast<const CurrencyData*>(reward->craft.get()) : nullptr) {
    if (icon) icon->sprite = currency->icon_;
    if (txt_Num) txt_Num->text = "x" + std::to_string(reward->num);
  }
}

void UI_StuffItem::Click_AD() {
  if (StuffController* stuff = StuffController::instance) stuff->TryGetItem(this);
}

DUSTLINE_COMPONENT(UI_StuffItem)
