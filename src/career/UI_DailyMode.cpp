/*
 * Fills the daily-mode window from DailyModeController and hands its button clicks back to that
 * service. Setup() redraws everything except the countdown, both when the window is enabled and
 * after a reward is taken. Update() refreshes only the countdown, about once a second. Without the
 * service, the texts and buttons stay as they are.
 */
#include "career/UI_DailyMode.h"

#include "career/DailyModeController.h"
#include "career/UI_DailyModeItem.h"
#include "core/Localisation.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(UI_DailyMode)
DUSTLINE_METHOD(UI_DailyMode, Click_Play)
DUSTLINE_METHOD(UI_DailyMode, Click_GetReward)
DUSTLINE_METHOD(UI_DailyMode, Click_AddTickets)

namespace {

std::string Localised(const std::string& key) {
  // Without a Localisation instance the key itself is shown.
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

UI_DailyMode::UI_DailyMode() = default;

UI_DailyMode::~UI_DailyMode() {
  if (instance.Get() == this) instance.Reset();
}

void UI_DailyMode::Describe(FieldVisitor& f) {
  f("txt_Name", txt_Name);
  f("txt_Desc", txt_Desc);
  f("txt_Name_tomorrow", txt_Name_tomorrow);
  f("txt_Desc_tomorrow", txt_Desc_tomorrow);
  f("txt_Tickets", txt_Tickets);
  f("txt_Timer", txt_Timer);
  f("txt_Progress", txt_Progress);
  f("img_icon", img_icon);
  f("img_icon_tomorrow", img_icon_tomorrow);
  f("img_progress", img_progress);
  f("rewardTemplate", rewardTemplate);
  f("trParent_Reward", trParent_Reward);
  f("go_GetReward", go_GetReward);
  f("rewardRecieved", rewardRecieved);
  f("go_GetTickets", go_GetTickets);
}

void UI_DailyMode::Awake() { Singleton::Register(instance, this); }

void UI_DailyMode::OnEnable() {
  // Set again on each showing, so instance refers to the window enabled last.
  instance = this;
  Setup();
  timer = 0;  // the countdown on the first frame
}

void UI_DailyMode::Update() {
  timer -= Time::deltaTime;
  if (timer > 0) return;
  // Set to 1 rather than raised by 1, so a long frame causes one refresh and no run of catch-up
  // refreshes.
  timer = 1;
  UpdateTimer();
}

void UI_DailyMode::UpdateTimer() {
  if (DailyModeController* service = DailyModeController::instance) SetText(txt_Timer, service->GetTimerAsString());
}

void UI_DailyMode::Setup() {
  DailyModeController* service = DailyModeController::instance;
  if (service == nullptr) return;
  DailyModeInfo* next = service->GetNextDailyModeInfo();
  DailyModeInfo* today = service->Today();
  // Leaves before anything is changed, so the window keeps its earlier content. A missing next
  // mode only blanks tomorrow's fields.
  if (today == nullptr) return;
  const DailyModeData& mode = *today->dailyModeData;
  SetText(txt_Name, Localised(mode.displayName));
  SetText(txt_Desc, Localised(mode.description));
  SetText(txt_Name_tomorrow, next != nullptr ? Localised(next->dailyModeData->displayName) : "");
  SetText(txt_Desc_tomorrow, next != nullptr ? Localised(next->dailyModeData->description) : "");
  SetText(txt_Tickets, std::to_string(service->tickets));
  SetText(txt_Progress, std::to_string(today->progress) + "/" + std::to_string(mode.progressMax));
  // A flag left from an earlier pass of the rotation: this pass has not reached the target.
  if (today->progress < mode.progressMax) today->isReceived = false;
  if (img_icon) img_icon->sprite = mode.icon;
  if (img_icon_tomorrow) img_icon_tomorrow->sprite = next != nullptr ? next->dailyModeData->icon : "";
  // Progress 3 of 4 fills 0.75 of the bar; a maximum of 0 leaves it empty instead of dividing by
  // zero.
  if (img_progress)
    img_progress->SetFillAmount(mode.progressMax > 0 ? static_cast<float>(today->progress) / mode.progressMax : 0.0f);

  // The old views are destroyed at once, so they never sit beside the new ones under the same
  // parent.
  for (const Ref<UI_DailyModeItem>& view : list_Rewards)
    if (view) Object::DestroyImmediate(view->gameObject);
  list_Rewards.clear();
  for (const auto& item : mode.rewardList) {
    const Vector3 origin = Vector3::Zero();
    GameObject* made = ContentLoader::InstantiateTemplate(rewardTemplate, &origin, nullptr, trParent_Reward.Get());
    UI_DailyModeItem* view = made != nullptr ? made->GetComponent<UI_DailyModeItem>() : nullptr;
    // Every reward uses the same template, so one failure ends the loop; the unusable object is
    // removed first.
    if (view == nullptr) {
      Log::Error("UI_DailyMode: the reward template \"{}\" has no UI_DailyModeItem", rewardTemplate);
      if (made != nullptr) Object::DestroyImmediate(made);
      break;
    }
    made->transform->SetLocalScale(Vector3::One());
    made->transform->SetLocalPosition(Vector3::Zero());
    // Reads the received flag after it was corrected above, so the items agree with the mark and
    // button set below.
    view->Setup(item, today->isReceived);
    list_Rewards.emplace_back(view);
  }
  // With a target of 3, progress 2 shows neither object, progress 3 shows the button, and a
  // received reward shows only the mark.
  if (rewardRecieved) rewardRecieved->SetActive(today->isReceived);
  if (go_GetReward) go_GetReward->SetActive(!today->isReceived && today->progress >= mode.progressMax);
}

void UI_DailyMode::Click_Play() {
  if (DailyModeController* service = DailyModeController::instance) service->StartDailyMode();
}

void UI_DailyMode::Click_GetReward() {
  DailyModeController* service = DailyModeController::instance;
  if (service == nullptr) return;
  service->GetRewards();
  if (go_GetReward) go_GetReward->SetActive(false);
  // Reads the service's state anew, so the button hidden above comes back if the reward is still
  // not received.
  Setup();
}

void UI_DailyMode::Click_AddTickets() {
  if (DailyModeController* service = DailyModeController::instance) service->Click_AD_Tickets();
}
