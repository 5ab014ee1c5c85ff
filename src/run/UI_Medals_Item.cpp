/*
 * Fills one medal row. Setup gets a fraction from Progress, which reads the trick total through
 * TrickDetect, and uses it for both the bar and the finished mark; unset widgets are skipped.
 */
#include "run/UI_Medals_Item.h"

#include "core/MedalData.h"
#include "run/TrickDetect.h"

DUSTLINE_COMPONENT(UI_Medals_Item)

void UI_Medals_Item::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
  f("txt_Desc", txt_Desc);
  f("txt_exp", txt_exp);
  f("txt_money", txt_money);
  f("img_Progress", img_Progress);
  f("go_Finished", go_Finished);
}

float UI_Medals_Item::Progress(const MedalData& medal) {
  // The catalogue rejects targets of 0 or less, so the quotient is defined.
  if (medal.valMax <= 0) return 0;
  // A total of 5 over a target of 20 gives 0.25. The result is not capped: 30 over 20 gives 1.5,
  // which Setup still counts as finished.
  return TrickDetect::GetProgress(medal.trick) / static_cast<float>(medal.valMax);
}

void UI_Medals_Item::Setup(const MedalData& medal) {
  const float p = Progress(medal);
  if (img_Icon) img_Icon->sprite = medal.icon;
  if (txt_Name) txt_Name->text = medal.displayName;
  if (txt_Desc) txt_Desc->text = medal.displayDesc;
  if (txt_exp) txt_exp->text = std::to_string(medal.reward_Exp);
  if (txt_money) txt_money->text = std::to_string(medal.reward_Money);
  if (img_Progress) img_Progress->SetFillAmount(p);
  if (go_Finished) go_Finished->SetActive(p >= 1);
}
