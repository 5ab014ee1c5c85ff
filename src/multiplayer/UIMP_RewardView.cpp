/*
 * Fills one reward view from a crate item: name and icon come through the reward's IData
 * interface, then dynamic casts on its concrete type choose the tint and the amount text. All
 * registered views share this Fill and differ only in their answer to ShowsBestCase.
 */
#include "multiplayer/UIMP_RewardView.h"

#include "core/ColorData.h"
#include "core/FlagData.h"
#include "core/Localisation.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"

void UIMP_RewardView::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
  f("txt_Num", txt_Num);
}

void UIMP_RewardView::Fill(const CrateData_Item& item) {
  if (item.craft == nullptr) {
    Log::Error("Проверь {}, должен использовать интерфейс IData", gameObject != nullptr ? gameObject->name : "");
    return;
  }
  const IData& reward = *item.craft;
  const std::string name = reward.GetDisplayName();
  if (txt_Name) txt_Name->text = Localisation::instance != nullptr ? Localisation::instance->GetText(name) : name;
  if (img_Icon) {
    img_Icon->sprite = reward.GetIcon();
    const auto* color = dynamic_cast<const ColorData*>(&reward);
    // White is written for other rewards so that a refilled view loses an earlier colour's tint.
    img_Icon->color = color != nullptr ? color->color : Color::White();
  }
  if (!txt_Num) return;
  if (dynamic_cast<const CurrencyData*>(&reward) != nullptr) {
    // With num 50 and num_max 200, the best-case view reads "x200" and the others "x50".
    txt_Num->text = "x" + std::to_string(ShowsBestCase() ? item.num_max : item.num);
  } else if (dynamic_cast<const FlagData*>(&reward) != nullptr || dynamic_cast<const ColorData*>(&reward) != nullptr) {
    txt_Num->text = item.GetCarNames();
  } else {
    txt_Num->text = "x" + std::to_string(item.num);
  }
}

DUSTLINE_COMPONENT(UIMP_ChanceReward)
DUSTLINE_COMPONENT(UIMP_CrateRewardOne)
DUSTLINE_COMPONENT(UIMP_CrateRewardList)
