/*
 * Books a finished daily run and shows how it went. Setup does the main work: it draws the old
 * progress share, hands the result to DailyModeController, then draws the new share and the texts
 * from today's entry. The buttons only forward to that controller and do nothing without one.
 * BeginAds and EndAds both raise rewardedBlock, and EndAds also schedules PanelOff to lower it.
 */
#include "career/UI_DailyModeResult.h"

#include "career/DailyModeController.h"
#include "core/Localisation.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(UI_DailyModeResult)
DUSTLINE_METHOD(UI_DailyModeResult, Click_LoadMenu)
DUSTLINE_METHOD(UI_DailyModeResult, Click_Restart)
DUSTLINE_METHOD(UI_DailyModeResult, Click_AddTickets)

namespace {

std::string Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

// Designer fields may be left unset, so a missing text is skipped rather than treated as an error.
void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// The cast comes first so the division is not an integer one: 3 of 4 gives 0.75, not 0. A maximum
// of zero or less gives an empty bar instead of a division by zero.
float Share(int progress, int max) { return max > 0 ? static_cast<float>(progress) / max : 0.0f; }

}  // namespace

// EndAds schedules PanelOff by this name, so the two strings must stay equal.
UI_DailyModeResult::UI_DailyModeResult() { RegisterMethod("PanelOff", [this] { PanelOff(); }); }

UI_DailyModeResult::~UI_DailyModeResult() {
  // Only the registered window clears the reference; a newer one that has taken its place keeps
  // it.
  if (instance.Get() == this) instance.Reset();
}

void UI_DailyModeResult::Describe(FieldVisitor& f) {
  f("img_progressCurr", img_progressCurr);
  f("img_progressNew", img_progressNew);
  f("txt_Result", txt_Result);
  f("txt_Progress", txt_Progress);
  f("txt_tickets", txt_tickets);
  f("txt_Name", txt_Name);
  f("txt_Desc", txt_Desc);
  f("txt_Reason", txt_Reason);
  f("rewardedBlock", rewardedBlock);
  f("go_GetTickets", go_GetTickets);
}

// Registered while its scene lives, shown or not: the advert and the run start look for it.
void UI_DailyModeResult::Awake() { Singleton::Register(instance, this); }

std::string UI_DailyModeResult::ReasonKey(FinishType type) {
  switch (type) {
    case FinishType::Finish: return "finish";
    case FinishType::NoFuel: return "endFuel";
    case FinishType::Crash: return "crash";
    case FinishType::NoCargo: return "cargoLost";
    case FinishType::Bang: return "expl";
  }
  return "";
}

std::string UI_DailyModeResult::GetFinishTypeAsString() const {
  const DailyModeController* service = DailyModeController::instance;
  if (service == nullptr) return "";
  const std::string key = ReasonKey(service->finishType);
  return key.empty() ? "" : Localised(key);
}

// Each call adds the result again, so call it once per run. Without a controller or an entry for
// today it returns before anything is added or drawn.
void UI_DailyModeResult::Setup(int result) {
  DailyModeController* service = DailyModeController::instance;
  DailyModeInfo* today = service != nullptr ? service->Today() : nullptr;
  if (today == nullptr) return;
  const int max = today->dailyModeData->progressMax;
  // Must be drawn before AddProgress, as both bars read the same progress field. With a maximum of
  // 10, progress 4 and a result of 3 that adds in full, the bars show 0.4 and 0.7.
  if (img_progressCurr) img_progressCurr->SetFillAmount(Share(today->progress, max));
  service->AddProgress(result);
  if (img_progressNew) img_progressNew->SetFillAmount(Share(today->progress, max));
  SetText(txt_Result, std::to_string(result));
  SetText(txt_Progress, std::to_string(today->progress) + "/" + std::to_string(max));
  SetText(txt_tickets, std::to_string(service->tickets));
  SetText(txt_Name, Localised(today->dailyModeData->displayName));
  SetText(txt_Desc, Localised(today->dailyModeData->description));
  SetText(txt_Reason, GetFinishTypeAsString());
}

void UI_DailyModeResult::BeginAds() {
  block = true;
  if (rewardedBlock) rewardedBlock->SetActive(true);
}

void UI_DailyModeResult::EndAds() {
  block = true;
  if (rewardedBlock) rewardedBlock->SetActive(true);
  Invoke("PanelOff", 0.2f);
}

void UI_DailyModeResult::PanelOff() {
  if (rewardedBlock) rewardedBlock->SetActive(false);
}

void UI_DailyModeResult::Click_LoadMenu() {
  if (DailyModeController* service = DailyModeController::instance) service->LoadMenu();
}

void UI_DailyModeResult::Click_Restart() {
  if (DailyModeController* service = DailyModeController::instance) service->StartDailyMode();
}

void UI_DailyModeResult::Click_AddTickets() {
  if (DailyModeController* service = DailyModeController::instance) service->Click_AD_Tickets();
}
