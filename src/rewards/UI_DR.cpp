/*
 * Shows the daily reward calendar: a cell for each day, the selected or current reward on top, and
 * either a timer or the claim button. DRController holds the days and the position, and Current
 * reads them with a range check. OnEnable rebuilds the cells through Setup, and Update repeats
 * CheckTimer about once a second. A claim has two steps: Click_GetReward_Start only fills and
 * opens the win panel, and Click_GetReward_Finish saves the reward, advances the calendar and
 * redraws.
 */
#include "rewards/UI_DR.h"

#include "core/CarsList.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "rewards/CrateData_Item.h"
#include "rewards/DRController.h"
#include "rewards/UI_DRItem.h"

namespace {

// Without a Localisation the key itself is shown.
std::string Localised(const std::string& key) {
  return Localisation::instance != nullptr ? Localisation::instance->GetText(key) : key;
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

UI_DR::UI_DR() {
  RegisterMethod("Click_GetReward_Start", [this] { Click_GetReward_Start(); });
  RegisterMethod("Click_GetReward_Finish", [this] { Click_GetReward_Finish(); });
}

UI_DR::~UI_DR() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_DR::Describe(FieldVisitor& f) {
  f("txt_Day", txt_Day);
  f("txt_Reward_Name", txt_Reward_Name);
  f("txt_Reward_Num", txt_Reward_Num);
  f("txt_Timer", txt_Timer);
  f("txt_WinReward_Name", txt_WinReward_Name);
  f("txt_WinReward_Num", txt_WinReward_Num);
  f("img_Reward_Icon", img_Reward_Icon);
  f("img_WinReward_Icon", img_WinReward_Icon);
  f("go_getRewardBtn", go_getRewardBtn);
  f("go_getRewardText", go_getRewardText);
  f("go_Timer", go_Timer);
  f("go_WinReward", go_WinReward);
  f("dayTemplate", dayTemplate);
  f("trParent_Reward", trParent_Reward);
}

void UI_DR::Start() { instance = this; }

void UI_DR::OnEnable() {
  instance = this;
  Setup();
  timer = 0;
  CheckTimer();
}

std::string UI_DR::RewardName(const CrateData_Item& item) {
  // A car name wins over the craft. RewardIcon and RewardNum test it in the same order, so name,
  // picture and count describe the same reward.
  if (!item.carOffline.empty()) return Localised(item.carOffline);
  return item.craft ? Localised(item.craft->GetDisplayName()) : "";
}

std::string UI_DR::RewardIcon(const CrateData_Item& item) {
  if (!item.carOffline.empty()) return item.carOffline;
  return item.craft ? item.craft->GetIcon() : "";
}

std::string UI_DR::RewardNum(const CrateData_Item& item) {
  // A car always reads "x1", whatever num holds.
  return "x" + std::to_string(item.carOffline.empty() ? item.num : 1);
}

// Null stands for no calendar, an empty one or a position outside the list; callers treat all
// three as no day.
const CrateData_Item* UI_DR::Current() const {
  const DRController* calendar = DRController::instance;
  if (calendar == nullptr || calendar->rewardCurr < 0 ||
      calendar->rewardCurr >= static_cast<int>(calendar->rewardList.size()))
    return nullptr;
  return calendar->rewardList[static_cast<size_t>(calendar->rewardCurr)].get();
}

void UI_DR::ShowTop(const CrateData_Item* item) {
  SetText(txt_Reward_Name, item != nullptr ? RewardName(*item) : "");
  SetText(txt_Reward_Num, item != nullptr ? RewardNum(*item) : "");
  if (img_Reward_Icon) img_Reward_Icon->sprite = item != nullptr ? RewardIcon(*item) : "";
}

void UI_DR::Setup() {
  DRController* calendar = DRController::instance;
  if (calendar == nullptr) return;
  const CrateData_Item* today = Current();
  // An empty calendar shows no day at all.
  SetText(txt_Day, today != nullptr ? Localised("day") + " " + std::to_string(calendar->rewardCurr + 1) : "");
  ShowTop(today);
  // Setup runs on each enable and after each claim, so the old cells go at once, before new ones
  // join the same parent.
  for (const Ref<UI_DRItem>& cell : list_Rewards)
    if (cell) Object::DestroyImmediate(cell->gameObject);
  list_Rewards.clear();
  for (size_t i = 0; i < calendar->rewardList.size(); ++i) {
    const Vector3 origin = Vector3::Zero();
    GameObject* made = ContentLoader::InstantiateTemplate(dayTemplate, &origin, nullptr, trParent_Reward.Get());
    UI_DRItem* cell = made != nullptr ? made->GetComponent<UI_DRItem>() : nullptr;
    if (cell == nullptr) {
      Log::Error("UI_DR: the day template \"{}\" has no UI_DRItem", dayTemplate);
      if (made != nullptr) Object::DestroyImmediate(made);
      // Every day uses the same template, so the remaining ones would fail in the same way.
      break;
    }
    // Scale and position are set again once the cell is under its parent, so they hold relative to
    // it.
    made->transform->SetLocalScale(Vector3::One());
    made->transform->SetLocalPosition(Vector3::Zero());
    // The day number counts from 1, to match the rewardCurr + 1 that CheckTimer looks for.
    cell->Setup(calendar->rewardList[i], static_cast<int>(i) + 1);
    list_Rewards.emplace_back(cell);
  }
}

void UI_DR::CheckTimer() {
  DRController* calendar = DRController::instance;
  if (calendar == nullptr) return;
  // With no current day nothing is claimable, whatever IsAvailable answers.
  const bool available = Current() != nullptr && calendar->IsAvailable();
  SetText(txt_Timer, calendar->GetTimerAsString());
  for (const Ref<UI_DRItem>& cell : list_Rewards)
    if (cell && cell->number == calendar->rewardCurr + 1 && cell->go_Available) cell->go_Available->SetActive(available);
  // The timer and the claim button exclude each other: one shows exactly when the other is hidden.
  Show(go_Timer, !available);
  Show(go_getRewardBtn, available);
  Show(go_getRewardText, available);
}

void UI_DR::Update() {
  timer -= Time::deltaTime;
  if (timer > 0) return;
  timer = 1;
  CheckTimer();
}

void UI_DR::Click_Select(UI_DRItem* selected) {
  // Selection goes by pointer, so passing null clears every mark and empties the top.
  for (const Ref<UI_DRItem>& cell : list_Rewards)
    if (cell && cell->go_Selected) cell->go_Selected->SetActive(cell.Get() == selected);
  ShowTop(selected != nullptr ? selected->item.get() : nullptr);
}

// Nothing is granted here; the reward is saved only when the panel is finished.
void UI_DR::Click_GetReward_Start() {
  const CrateData_Item* today = Current();
  if (today == nullptr) {
    Log::Error("UI_DR: the calendar has no days; nothing to claim");
    return;
  }
  SetText(txt_WinReward_Name, RewardName(*today));
  SetText(txt_WinReward_Num, RewardNum(*today));
  if (img_WinReward_Icon) img_WinReward_Icon->sprite = RewardIcon(*today);
  Show(go_WinReward, true);
  AnalyticEvents* analytics = AnalyticEvents::instance;
  if (today->craft && analytics != nullptr) {
    const std::string name = today->craft->GetDisplayName();
    // Only these two names are reported as currency income; other rewards send no event here.
    if (name == "GoldSingle") analytics->Coins(today->num, "daily_reward", "", "", "daily_reward");
    if (name == "Exp") analytics->EXP(today->num, "daily_reward", "", "", "daily_reward");
  }
}

void UI_DR::Click_GetReward_Finish() {
  DRController* calendar = DRController::instance;
  const CrateData_Item* today = Current();
  // Checked again at the second step, as time or another claim may have passed since the panel
  // opened. If the day cannot be claimed, the panel just closes.
  if (calendar == nullptr || today == nullptr || !calendar->IsAvailable()) {
    Show(go_WinReward, false);
    return;
  }
  // Saved before SetNextReward, while rewardCurr still points at the day being claimed.
  calendar->rewardList[static_cast<size_t>(calendar->rewardCurr)]->SaveReward();
  Show(go_WinReward, false);
  calendar->SetNextReward();
  Setup();
  // Switches to the timer at once instead of waiting for the next CheckTimer, which can be up to a
  // second away.
  Show(go_Timer, true);
  Show(go_getRewardBtn, false);
  Show(go_getRewardText, false);
  ProgressStore::Save();
  // Every claim is pushed, so a restore on another device never offers the same day again.
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
  // The reward may have been a car, so the sorted car list is refreshed before the new car is
  // shown.
  if (CarsList::instance != nullptr) CarsList::instance->SetupCarsSorted();
  PlayerInfoOffline::TryViewNewCar();
}

DUSTLINE_COMPONENT(UI_DR)
