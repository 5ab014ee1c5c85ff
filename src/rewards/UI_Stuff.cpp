/*
 * Draws the free-stuff window and keeps it current while a timer is running. On enabling, and then
 * once a second while something waits, the controller's Setup runs first and the window's own
 * Setup then draws the items and both timers from it. Closing the window calls on the controller
 * to show the hub button.
 */
#include "rewards/UI_Stuff.h"

#include "platform/ui.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CurrencyData.h"
#include "rewards/StuffController.h"
#include "rewards/UI_StuffItem.h"

UI_Stuff::UI_Stuff() { RegisterMethod("OpenWinRoulette", [this] { OpenWinRoulette(); }); }

UI_Stuff::~UI_Stuff() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_Stuff::Describe(FieldVisitor& f) {
  f("items", items);
  f("btnFreeNotActive", btnFreeNotActive);
  f("foot", foot);
  f("winRewardReceived", winRewardReceived);
  f("winRoulette", winRoulette);
  f("txt_Timer_Free", txt_Timer_Free);
  f("txt_Timer_AD", txt_Timer_AD);
  f("rewardReceived_Num", rewardReceived_Num);
  f("rewardReceived_Icon", rewardReceived_Icon);
}

void UI_Stuff::Start() { instance = this; }

void UI_Stuff::OnEnable() {
  instance = this;
  if (winRoulette) winRoulette->SetActive(false);
  if (StuffController* stuff = StuffController::instance) stuff->Setup();
  Setup();
}

void UI_Stuff::OnDisable() {
  if (StuffController* stuff = StuffController::instance) stuff->ShowHubButton();
}

void UI_Stuff::Update() {
  // The two timer widgets double as the waiting flag. UpdateTimer shows each only while its time
  // is above 0, so the refresh that hides the last one is also the last to run.
  const bool waiting = (foot && foot->ActiveSelf()) || (btnFreeNotActive && btnFreeNotActive->ActiveSelf());
  if (!waiting) return;
  timer += Time::deltaTime;
  if (timer < 1) return;
  timer = 0;
  if (StuffController* stuff = StuffController::instance) stuff->Setup();
  Setup();
}

void UI_Stuff::Setup() {
  for (const Ref<UI_StuffItem>& item : items)
    if (item) item->Setup();
  UpdateTimer();
}

void UI_Stuff::UpdateTimer() {
  const StuffController* stuff = StuffController::instance;
  if (stuff == nullptr) return;
  if (btnFreeNotActive) btnFreeNotActive->SetActive(stuff->GetTimeInSec(true) > 0);
  if (foot) foot->SetActive(stuff->GetTimeInSec(false) > 0);
  if (txt_Timer_Free) txt_Timer_Free->text = stuff->GetTimerAsString(true);
  if (txt_Timer_AD) txt_Timer_AD->text = stuff->GetTimerAsString(false);
}

void UI_Stuff::OpenWinRoulette() {
  if (winRoulette) winRoulette->SetActive(true);
}

void UI_Stuff::OpenWinReward(const UI_StuffItem& item) {
  if (winRewardReceived) winRewardReceived->SetActive(true);
  if (!item.reward) return;
  if (rewardReceived_Num) rewardReceived_Num->text = "x" + std::to_string(item.reward->num);
  // The cast gives null for a reward that is not a currency, or has no craft; the icon then stays
  // as it was.
  if (const auto* currency = dynamic_cast<const CurrencyData*>(item.reward->craft.get()); currency && rewardReceived_Icon)
    rewardReceived_Icon->sprite = currency->icon_;
}

DUSTLINE_COMPONENT(UI_Stuff)
