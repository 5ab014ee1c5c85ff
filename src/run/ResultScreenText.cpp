/*
 * Builds a text report from the result screen's widgets, one line per item. Optional items are
 * tested for visibility before they are printed, while the main figures are read even when the
 * screen is hidden, and the first line tells which case it is. The medal and quest lines come from
 * components on their own windows.
 */
#include "run/ResultScreenText.h"

#include "platform/ui.h"
#include "run/UI_Controller.h"
#include "run/UI_Medals.h"
#include "run/UI_Medals_Item.h"
#include "run/UI_Quest.h"

#include <cmath>

namespace {

// An object under a hidden parent counts as not shown, even if it is switched on itself.
bool Shown(const Ref<GameObject>& go) { return go && go->ActiveInHierarchy(); }
std::string Read(const Ref<Text>& t) { return t ? t->text : std::string(); }

}  // namespace

std::string ResultScreenText::Read(const UI_Controller& ui) {
  std::string out;
  const bool onScreen = Shown(ui.result);
  out += fmt::format("result screen: {}\n", onScreen ? "shown" : "not shown");
  // The leading :: picks the file's helper, which the member function of the same name would
  // otherwise hide.
  if (!ui.whyEnd.empty()) out += fmt::format("why: {}\n", ::Read(ui.whyEnd[0]));
  out += fmt::format("distance: {}\n", ::Read(ui.curResult));
  out += fmt::format("record: {}\n", ::Read(ui.curRecord));
  out += fmt::format("total distance: {}\n", ::Read(ui.sumDist));
  out += fmt::format("reward: {}\n", ::Read(ui.reward));
  out += fmt::format("experience: {}\n", ::Read(ui.rewardExp));
  if (Shown(ui.bonusFinishGO)) {
    out += fmt::format("finish bonus: {} money, {} experience\n", ::Read(ui.bonusFinishMoney), ::Read(ui.bonusFinishExp));
  }
  // While the doubling button is still visible the reward counts as offered, not yet doubled.
  if (Shown(ui.textDoubled) && !Shown(ui.btnX2)) out += "reward doubled\n";
  if (Shown(ui.btnX2)) out += "offer: double the reward for an advert\n";
  if (Shown(ui.win_GoCheckPoint)) out += "offer: continue from the last checkpoint\n";

  // Three parallel arrays, so one index picks the group, name and value of the same trick.
  const Ref<GameObject>* groups[] = {&ui.trick_1_GO, &ui.trick_2_GO, &ui.trick_3_GO};
  const Ref<Text>* names[] = {&ui.trick_1_Name, &ui.trick_2_Name, &ui.trick_3_Name};
  const Ref<Text>* values[] = {&ui.trick_1_Val, &ui.trick_2_Val, &ui.trick_3_Val};
  std::string tricks;
  for (int k = 0; k < 3; ++k) {
    if (!Shown(*groups[k])) continue;
    // The comma depends on the text so far, not on k, so a hidden first trick leaves no leading
    // comma.
    tricks += fmt::format("{}{} {}", tricks.empty() ? "" : ", ", ::Read(*names[k]), ::Read(*values[k]));
  }
  out += fmt::format("best tricks: {}\n", tricks.empty() ? "none" : tricks);

  if (Shown(ui.win_Quest2)) {
    if (const UI_Quest* quest = ui.win_Quest2->GetComponent<UI_Quest>()) {
      if (Shown(quest->go_notHaveQuest)) {
        out += "quest: none on this location\n";
      } else {
        // With neither mark visible the state stays empty.
        const char* state = Shown(quest->go_Finished) ? "done" : (Shown(quest->go_Failed) ? "not done" : "");
        out += fmt::format("quest: {} {}\n", ::Read(quest->txt_desc), state);
      }
    }
  }
  std::string medals;
  if (Shown(ui.win_Medals)) {
    if (const UI_Medals* window = ui.win_Medals->GetComponent<UI_Medals>()) {
      for (const auto& row : window->list_Medals) {
        if (!row) continue;
        const float fill = row->img_Progress ? row->img_Progress->fillAmount : 0.0f;
        // Rounded down, so a fill of 0.996 reads 99% and not 100%.
        medals += fmt::format("{}{} {}%{}", medals.empty() ? "" : ", ", ::Read(row->txt_Name),
                              static_cast<int>(std::floor(fill * 100)), Shown(row->go_Finished) ? " reached" : "");
      }
    }
  }
  // Also printed when the medals window is hidden or has no rows.
  out += fmt::format("medals: {}\n", medals.empty() ? "none reached" : medals);
  return out;
}
