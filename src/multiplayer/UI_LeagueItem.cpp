/*
 * Fills one row of the league window from either a player entry or a reward record. Each Setup
 * overload writes only its own group of widgets and leaves the other group as it was. The file's
 * helpers skip references that are not assigned, so a row can be wired with just the widgets it
 * uses.
 */
#include "multiplayer/UI_LeagueItem.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "multiplayer/League.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UI_LeagueItem::Describe(FieldVisitor& f) {
  f("playerPos", playerPos);
  f("playerName", playerName);
  f("playerStat", playerStat);
  f("rewardPlace", rewardPlace);
  f("rewardMoney", rewardMoney);
  f("rewardGold", rewardGold);
  f("rewardItemNum", rewardItemNum);
  f("rewardItemIcon", rewardItemIcon);
  f("rewardMoneyGO", rewardMoneyGO);
  f("rewardGoldGO", rewardGoldGO);
  f("rewardItemGO", rewardItemGO);
}

void UI_LeagueItem::Setup(const LeagueController::Entry& entry) {
  // entry.position counts from zero, so position 0 is shown as 1.
  SetText(playerPos, std::to_string(entry.position + 1));
  SetText(playerName, LeagueController::PlainName(entry.DisplayName));
  SetText(playerStat, std::to_string(entry.value));
}

// Zero stands for an open end, so the case with both ends set is tested first: 2 and 3 give "2-3",
// 11 and 0 give "11+", 0 and 5 give "5". Equal ends are not merged: 4 and 4 give "4-4".
std::string UI_LeagueItem::PlaceText(int from, int to) {
  if (from != 0 && to != 0) return std::to_string(from) + "-" + std::to_string(to);
  if (from != 0) return std::to_string(from) + "+";
  return std::to_string(to);
}

void UI_LeagueItem::Setup(const LeagueReward* row) {
  Log::Debug("Setup: {}", row != nullptr ? "True" : "False");
  if (row == nullptr) return;
  SetText(rewardPlace, PlaceText(row->from, row->to));
  // The money column shows experience and the gold column money, as designed.
  const LeagueRewardItem* exp = row->GetRewardItem("Exp");
  const LeagueRewardItem* money = row->GetRewardItem("Money");
  const LeagueRewardItem* car = row->GetRewardItem("Car");
  // Columns are switched both ways, so a reused row hides what the new reward lacks.
  SetShown(rewardMoneyGO, exp != nullptr);
  if (exp != nullptr) SetText(rewardMoney, std::to_string(exp->rewardNum));
  SetShown(rewardGoldGO, money != nullptr);
  if (money != nullptr) SetText(rewardGold, std::to_string(money->rewardNum));
  SetShown(rewardItemGO, car != nullptr);
  if (car != nullptr) {
    // A car without a catalogue entry shows its raw key as the name, and the icon keeps its
    // earlier sprite.
    const CarSettings* settings = CarsList::instance ? CarsList::instance->GetCarSettings(car->car) : nullptr;
    SetText(rewardItemNum, settings != nullptr ? settings->name : car->car);
    if (rewardItemIcon && settings != nullptr) rewardItemIcon->sprite = settings->icon;
  }
}

DUSTLINE_COMPONENT(UI_LeagueItem)
