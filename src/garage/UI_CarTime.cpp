/*
 * Draws the assembly window from the state of CarTimeController and passes the player's taps back
 * to it. Setup is the single redraw: it runs on enable, about once a second from Tick, and after a
 * tap or an advert has changed the assembly. The window keeps no progress of its own, only the
 * countdown to the next redraw and the car whose icon is shown.
 */
#include "garage/UI_CarTime.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "garage/CarTimeController.h"
#include "garage/GarageLinks.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

UI_CarTime::UI_CarTime() = default;

UI_CarTime::~UI_CarTime() {
  // Clears the pointer only if it is still this window, so a newer one that has taken it over
  // stays reachable.
  if (instance.Get() == this) instance = nullptr;
}

void UI_CarTime::Describe(FieldVisitor& f) {
  f("go_CraftCar", go_CraftCar); f("go_WaitGetCar", go_WaitGetCar); f("go_GetCar", go_GetCar);
  f("go_WaitCraftCar", go_WaitCraftCar); f("go_Alert", go_Alert); f("go_TheEnd", go_TheEnd); f("win", win);
  f("img_Car", img_Car);
  f("txt_timer_WaitGetCar", txt_timer_WaitGetCar); f("txt_timer_WaitCraftCar", txt_timer_WaitCraftCar);
  f("btnSkipCraft", btnSkipCraft);
  f("clockButtons", clockButtons);
}

void UI_CarTime::OnEnable() {
  instance = this;
  timer = 1;
  Setup();
}

void UI_CarTime::Update() { Tick(Time::deltaTime); }

void UI_CarTime::Tick(float deltaTime) {
  timer -= deltaTime;
  if (timer > 0) return;
  // A long frame still gives one redraw: the countdown restarts at a full second and the overshoot
  // is dropped.
  timer = 1;
  Setup();
}

void UI_CarTime::Setup() {
  CarTimeController* carTime = CarTimeController::instance;
  if (carTime == nullptr) return;
  const std::string next = carTime->GetCarForBuild();
  // No car left to build: the end panel replaces everything else, and the return keeps the state
  // panels below from being switched on again.
  if (next.empty()) {
    UI_Garage_controller::SetShown(go_TheEnd, true);
    UI_Garage_controller::SetShown(go_Alert, false);
    UI_Garage_controller::SetShown(win, false);
    for (const Ref<GameObject>* panel : {&go_CraftCar, &go_WaitGetCar, &go_GetCar, &go_WaitCraftCar, &btnSkipCraft})
      UI_Garage_controller::SetShown(*panel, false);
    return;
  }
  UI_Garage_controller::SetShown(go_TheEnd, false);
  UI_Garage_controller::SetShown(win, true);
  carTime->carID = carTime->GetCarID(next);
  const int state = carTime->state;
  UI_Garage_controller::SetShown(go_CraftCar, state == 0);
  UI_Garage_controller::SetShown(go_WaitGetCar, state == 1);
  UI_Garage_controller::SetShown(go_GetCar, state == 2);
  UI_Garage_controller::SetShown(go_WaitCraftCar, state == 3);
  const std::string timerText = carTime->GetTimerAsString();
  UI_Garage_controller::SetText(txt_timer_WaitGetCar, timerText);
  UI_Garage_controller::SetText(txt_timer_WaitCraftCar, timerText);
  // The car is looked up only while none is held, so the icon does not follow a change of next by
  // itself; Click_GetCar clears it to force a new lookup.
  if (!car && CarsList::instance) car = CarsList::instance->GetCarSettings(next);
  if (img_Car) img_Car->sprite = car ? car->icon : "";
  UI_Garage_controller::SetShown(btnSkipCraft, carTime->isCanSkipCraft());
  // Before the game clock runs no timer can start or end.
  const bool ready = CarTimeController::ClockReady();
  for (const Ref<GameObject>& b : clockButtons)
    if (b)
      if (auto* button = b->GetComponent<Button>()) button->interactable = ready;
}

void UI_CarTime::Click_StartCraft() {
  if (CarTimeController* carTime = CarTimeController::instance) carTime->StartCraft();
  Setup();
}

void UI_CarTime::Click_GetCar() {
  if (CarTimeController* carTime = CarTimeController::instance) carTime->GetCar();
  // Must come before Setup, which would otherwise keep the collected car's icon for the next
  // assembly.
  car = nullptr;
  Setup();
}

void UI_CarTime::Click_Close() {
  CarTimeController* carTime = CarTimeController::instance;
  // In state 0 the first tap only raises the alert and the window stays open; Click_CloseAlert
  // does the closing. In the other states it closes at once.
  if (carTime != nullptr && carTime->state == 0) {
    UI_Garage_controller::SetShown(go_Alert, true);
    return;
  }
  gameObject->SetActive(false);
}

void UI_CarTime::Click_CloseAlert() {
  CarTimeController* carTime = CarTimeController::instance;
  // The state is checked again because Tick keeps redrawing while the alert is up and the assembly
  // may have moved on.
  if (carTime != nullptr && carTime->state == 0) carTime->StartRemind();
  UI_Garage_controller::SetShown(go_Alert, false);
  gameObject->SetActive(false);
}

void UI_CarTime::Click_Skip() {
  CarTimeController* carTime = CarTimeController::instance;
  RewardWorking* ads = RewardWorking::instance;
  if (carTime == nullptr || ads == nullptr || !carTime->isCanSkipCraft()) return;
  ads->Placement = "rew_skip_time_assembly";
  // One subscription however often the button is tapped before the advert pays.
  ads->AdsFinished.Remove(this, "ADReward2");
  ads->AdsFinished.Add(this, "ADReward2", [this] { ADReward2(); });
  ads->RewardedAds();
}

void UI_CarTime::ADReward2() {
  // Unsubscribes before the reward is applied, so a later advert watched for something else does
  // not skip assembly time too.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "ADReward2");
  if (CarTimeController* carTime = CarTimeController::instance) carTime->SkipTime(1800);
  Setup();
}

DUSTLINE_COMPONENT(UI_CarTime)
DUSTLINE_METHOD(UI_CarTime, Click_StartCraft)
DUSTLINE_METHOD(UI_CarTime, Click_GetCar)
DUSTLINE_METHOD(UI_CarTime, Click_Close)
DUSTLINE_METHOD(UI_CarTime, Click_CloseAlert)
DUSTLINE_METHOD(UI_CarTime, Click_Skip)
