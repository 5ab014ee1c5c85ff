// The daily run: start with a ticket, the welcome, the mode car, the rules two
// seconds later, the one end of the run, and the ticket advert.

#include "career/DailyModeController.h"
#include "career/DailyMode_Armageddon.h"
#include "career/DailyMode_Cargo.h"
#include "career/DailyMode_Circus.h"
#include "career/DailyMode_Danger.h"
#include "career/DailyMode_Football.h"
#include "career/DailyMode_Gravity.h"
#include "career/DailyMode_LevelController.h"
#include "career/DailyMode_Survival.h"
#include "career/DailyMode_Weather.h"
#include "career/UI_DailyMode.h"
#include "career/UI_DailyModeResult.h"
#include "career/UI_DailyMode_Game.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "run/CameraController.h"
#include "shop/RewardWorking.h"

namespace {

// Sends nothing without an analytics service or a mode, so callers need no checks of their own.
void SendEvent(const DailyModeData* today, const char* status) {
  if (AnalyticEvents::instance != nullptr && today != nullptr) AnalyticEvents::instance->Special(today->displayName, status);
}

}  // namespace

// Null both outside a daily scene and while the level holds no car, so callers have one pointer to
// test.
GameObject* DailyModeController::ModeCar() {
  const DailyMode_LevelController* level = DailyMode_LevelController::instance;
  return level != nullptr ? level->car.Get() : nullptr;
}

// A true result also proves that the service and the mode car exist, which is why the rules'
// Update methods use both without a further check. It does not look at isMode: a rule that must
// wait for its Setup needs a flag of its own, as Armageddon has with isInit.
bool DailyModeController::RuleRuns(DailyModeType mode) {
  DailyModeController* service = instance;
  if (service == nullptr || service->isFinish || ModeCar() == nullptr) return false;
  const DailyModeData* today = service->TodayData();
  return today != nullptr && today->mode == mode;
}

// The two windows are tested separately, since either may be absent from the current scene.
void DailyModeController::ShowGetTickets() {
  if (UI_DailyMode* window = UI_DailyMode::instance; window != nullptr && window->go_GetTickets)
    window->go_GetTickets->SetActive(true);
  if (UI_DailyModeResult* result = UI_DailyModeResult::instance; result != nullptr && result->go_GetTickets)
    result->go_GetTickets->SetActive(true);
}

// Everything that can refuse the run is checked before the ticket is spent. With 1 ticket the
// count drops to 0 and the run starts; the next call stops at the ticket offer and loads no scene.
void DailyModeController::StartDailyMode() {
  if (Today() == nullptr) LoadData();
  const DailyModeData* today = TodayData();
  if (today == nullptr) {
    Log::Error("Что-то не то с режимом, проверь все ли режимы на месте");
    return;
  }
  if (tickets <= 0) {
    // A negative count is brought back to zero before the offer is shown.
    tickets = 0;
    Log::Error("Не хватает билетов!");
    ShowGetTickets();
    return;
  }
  SendEvent(today, "start");
  --tickets;
  StoreTickets();
  // Saved before the scene changes, so a run that is abandoned or cut off has still cost its
  // ticket.
  ProgressStore::Save();
  if (UI_Garage_controller* hub = UI_Garage_controller::instance; hub != nullptr && hub->winLoadDailyMode)
    hub->winLoadDailyMode->SetActive(true);
  if (UI_DailyModeResult::instance)
    if (UI_DailyMode_Game* hud = UI_DailyMode_Game::instance; hud != nullptr && hud->winLoadDailyMode)
      hud->winLoadDailyMode->SetActive(true);
  SceneManager::LoadScene(today->scene);
}

// The service outlives the scenes, so the flags and delayed calls of the previous run have to be
// cleared here before a new welcome is shown.
void DailyModeController::OnSceneLoaded(const std::string& sceneName) {
  isMode = false;
  isFinish = false;
  // Left pending, SetupMode could switch on the rules in a scene whose car has not been spawned,
  // and ViewWelcome could run twice.
  CancelInvoke("SetupMode");
  CancelInvoke("ViewWelcome");
  const bool daily = DailyMode_LevelController::instance != nullptr;
  // Only the step from a daily scene to another kind resets the world. Going from one ordinary
  // scene to the next leaves gravity and time scale alone.
  if (inDailyScene && !daily) {
    // Whatever a mode changed of the world stays in its scene.
    Physics::SetGravity(Vector3{0, -9.81f, 0});
    Time::timeScale = 1;
  }
  inDailyScene = daily;
  Log::Debug("DailyModeController: scene {} loaded", sceneName);
  if (daily) ViewWelcome();
}

// The HUD may not be there yet when the scene reports loaded, so this calls itself again every
// half second until it is. Without a level controller the retries stop.
void DailyModeController::ViewWelcome() {
  if (UI_DailyMode_Game* hud = UI_DailyMode_Game::instance) {
    hud->ViewWelcome();
    return;
  }
  if (DailyMode_LevelController::instance) Invoke("ViewWelcome", 0.5f);
}

void DailyModeController::PlayGame() {
  const DailyModeData* today = TodayData();
  DailyMode_LevelController* level = DailyMode_LevelController::instance;
  if (today == nullptr || level == nullptr) {
    Log::Error("DailyModeController: no daily run to play here");
    return;
  }
  level->SpawnCar(today->car);
  // Scheduled by name, so that Finish and OnSceneLoaded can cancel it with the same string.
  Invoke("SetupMode", 2);
}

// Normally reached through the delayed call from PlayGame. isMode goes up before the rule is
// looked up, so it is set even when the scene lacks the rule and only an error is logged.
void DailyModeController::SetupMode() {
  // A run that ended in its first two seconds keeps the world as it was.
  if (isFinish) return;
  const DailyModeData* today = TodayData();
  if (today == nullptr) return;
  Log::Debug("SetupMode...");
  isMode = true;
  if (CameraController::instance) CameraController::instance->Set();
  SetupRule(today->mode);
}

// Each rule is a component placed in its own scene. If it is absent the run carries on without it,
// and FinishRule later scores it 0.
void DailyModeController::SetupRule(DailyModeType mode) {
  auto missing = [mode] { Log::Error("DailyModeController: the scene has no rule for mode {}", static_cast<int>(mode)); };
  switch (mode) {
    case DailyModeType::Cargo: DailyMode_Cargo::instance ? DailyMode_Cargo::instance->Setup() : missing(); break;
    case DailyModeType::Gravity: DailyMode_Gravity::instance ? DailyMode_Gravity::instance->Setup() : missing(); break;
    case DailyModeType::Armageddon:
      DailyMode_Armageddon::instance ? DailyMode_Armageddon::instance->Setup() : missing();
      break;
    case DailyModeType::Weather: DailyMode_Weather::instance ? DailyMode_Weather::instance->Setup() : missing(); break;
    case DailyModeType::Circus: DailyMode_Circus::instance ? DailyMode_Circus::instance->Setup() : missing(); break;
    case DailyModeType::Football:
      DailyMode_Football::instance ? DailyMode_Football::instance->Setup() : missing();
      break;
    case DailyModeType::Danger: DailyMode_Danger::instance ? DailyMode_Danger::instance->Setup() : missing(); break;
    case DailyModeType::Survival:
      DailyMode_Survival::instance ? DailyMode_Survival::instance->Setup() : missing();
      break;
  }
}

// The meaning of the number depends on the mode: pieces left for Cargo, rounded seconds in the air
// for Gravity, the flip count for Circus. Gravity and Circus ignore win, so a failed run can still
// score there.
int DailyModeController::FinishRule(DailyModeType mode, bool win) {
  switch (mode) {
    case DailyModeType::Cargo: return DailyMode_Cargo::instance ? DailyMode_Cargo::instance->Finish(win) : 0;
    case DailyModeType::Gravity: return DailyMode_Gravity::instance ? DailyMode_Gravity::instance->Finish(win) : 0;
    case DailyModeType::Armageddon:
      return DailyMode_Armageddon::instance ? DailyMode_Armageddon::instance->Finish(win) : 0;
    case DailyModeType::Weather: return DailyMode_Weather::instance ? DailyMode_Weather::instance->Finish(win) : 0;
    case DailyModeType::Circus: return DailyMode_Circus::instance ? DailyMode_Circus::instance->Finish(win) : 0;
    case DailyModeType::Football: return DailyMode_Football::instance ? DailyMode_Football::instance->Finish(win) : 0;
    case DailyModeType::Danger: return DailyMode_Danger::instance ? DailyMode_Danger::instance->Finish(win) : 0;
    case DailyModeType::Survival: return DailyMode_Survival::instance ? DailyMode_Survival::instance->Finish(win) : 0;
  }
  // Reached only by a value outside the enum, which a cast from a plain int can produce.
  return 0;
}

// Several rules and triggers can call this in the same run; the first call decides the outcome and
// later ones are ignored. If the load is lost and the car then rolls over the finish, the run
// stays NoCargo.
void DailyModeController::Finish(FinishType type) {
  if (isFinish) return;
  finishType = type;
  // Raised before the rule is asked for its result, so RuleRuns is already false and no rule step
  // can follow.
  isFinish = true;
  // The set-up must not come after the end.
  CancelInvoke("SetupMode");
  Log::Debug("Finish...");
  const DailyModeData* today = TodayData();
  if (today == nullptr) return;
  const bool win = type == FinishType::Finish;
  if (win) Log::Debug("Finish...OK!");
  // The rule may also undo its changes here, as Gravity does with the world's gravity, so this has
  // to run for lost runs too.
  const int result = FinishRule(today->mode, win);
  if (DailyMode_LevelController* level = DailyMode_LevelController::instance) level->ViewWindowResult(result);
  SendEvent(today, win ? "win" : "fail");
}

// Gravity and time scale are not touched here; OnSceneLoaded puts them back once the menu has
// replaced the daily scene.
void DailyModeController::LoadMenu() {
  if (UI_DailyMode_Game* hud = UI_DailyMode_Game::instance; hud != nullptr && hud->winLoadDailyMode)
    hud->winLoadDailyMode->SetActive(true);
  SceneManager::LoadScene("menu");
}

// --- the ticket advert ---

void DailyModeController::Click_AD_Tickets() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) {
    Log::Error("DailyModeController: no advert service; no ticket advert");
    return;
  }
  // Set before the advert is requested, because ADReward compares it to tell a ticket advert from
  // others.
  ads->Placement = kTicketPlacement;
  // One handler however often the button is pressed: one advert pays one ticket.
  if (!ads->AdsFinished.Contains(this, "ADReward")) ads->AdsFinished.Add(this, "ADReward", [this] { ADReward(); });
  ads->RewardedAds();
}

// Runs when an advert finishes, whichever feature asked for it. On a foreign placement the handler
// stays registered, so a later ticket advert can still pay.
void DailyModeController::ADReward() {
  RewardWorking* ads = RewardWorking::instance;
  // Another feature's advert pays that feature, not a ticket.
  if (ads == nullptr || ads->Placement != kTicketPlacement) return;
  Log::Debug("ADReward tickets!");
  // Taken off with the payout, so that the next press of the button registers a new handler.
  ads->AdsFinished.Remove(this, "ADReward");
  ++tickets;
  StoreTickets();
  const std::string count = std::to_string(tickets);
  if (UI_DailyMode* window = UI_DailyMode::instance; window != nullptr && window->txt_Tickets)
    window->txt_Tickets->text = count;
  if (UI_DailyModeResult* result = UI_DailyModeResult::instance; result != nullptr && result->txt_tickets)
    result->txt_tickets->text = count;
  Log::Debug("tickets: {}", tickets);
}
