/*
 * Drives a step counter through two tutorial levels. NextStep() raises the counter and
 * PerformStep() carries out the action of the step just reached, while Step() does the work that
 * repeats every frame. InitTutorial() and OnSceneLoaded() decide whether the tutorial runs and
 * schedule a step where one is due. The methods share step, isTutorial and scene, which the
 * predicates combine into answers for other code. Steps only ask for slow motion; Step() then
 * eases the time scale toward it.
 */
#include "career/TutorialController.h"

#include "career/LocationsController.h"
#include "career/UI_Tutorial.h"
#include "core/Currency.h"
#include "core/Loading.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "online/FBController.h"
#include "online/PlayfabController.h"
#include "platform/physics.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(TutorialController)
DUSTLINE_METHOD(TutorialController, NextStep)

TutorialController::TutorialController() { RegisterMethod("NextStep", [this] { NextStep(); }); }

TutorialController::~TutorialController() {
  if (instance.Get() == this) instance.Reset();
}

void TutorialController::Describe(FieldVisitor& f) {
  f("isTest", isTest);
  f("isTutorialSkip", isTutorialSkip);
  f("carName", carName);
  f("levelName_1", levelName_1);
  f("levelName_2", levelName_2);
  f("speedRotationInSlowMo", speedRotationInSlowMo);
  f("timeScaleInSlowMo", timeScaleInSlowMo);
  f("speedResetAngularVelocity", speedResetAngularVelocity);
  f("slowMoVal", slowMoVal);
  f("slowMoSpeedTransition", slowMoSpeedTransition);
  f("force", force);
  f("decrease", decrease);
  f("forceVector", forceVector);
  f("rewardMoney", rewardMoney);
}

void TutorialController::Awake() {
  // A later copy stops here, so it never replaces the callback that the first copy gave to
  // Loading.
  if (!Singleton::KeepFirst(instance, this)) return;
  // The callback captures a Ref and tests it, so a call after this component is gone does nothing.
  Ref<TutorialController> self(this);
  Loading::tutorial = Loading::Tutorial{levelName_1, levelName_2, [self](int from) {
                                          if (self) self->InitTutorial(from);
                                        }};
}

void TutorialController::Start() {
  // Keeps a losing copy from listening too; otherwise one scene load could schedule NextStep()
  // twice.
  if (instance.Get() != this) return;
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene s, LoadSceneMode) { OnSceneLoaded(s.name); });
}

void TutorialController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

// --- predicates ---

bool TutorialController::isCanTutor() const {
  if (!isTutorial) return false;
  // Step() does nothing during a pause, so the easing cannot overwrite the time scale while the
  // pause lasts.
  if (const UI_Controller* hud = UI_Controller::instance; hud != nullptr && hud->isPause) return false;
  // Steps up to 3 belong to the first level and steps from 4 on to the second. A counter that does
  // not fit the loaded scene therefore stops the frame work.
  return (step <= 3 && scene == levelName_1) || (step >= 4 && scene == levelName_2);
}

bool TutorialController::isCanRespawnInTutorPoint() const {
  return isTutorial && scene == levelName_2 && step >= 4 && step <= 11;
}

bool TutorialController::isCanSpawnTutorialCar() const { return isTutorial && step <= 3 && scene == levelName_1; }

bool TutorialController::IsGodMode(const std::string& sceneName) const {
  return isTutorial && (sceneName == levelName_1 || sceneName == levelName_2) &&
         ((step >= 1 && step <= 4) || step == 12 || step == 13);
}

bool TutorialController::IsFuelPaused() const { return isTutorial && (step < 4 || step == 10); }
bool TutorialController::IsOverturnReset() const { return isTutorial && (step < 5 || step > 11); }
bool TutorialController::IsTrickPaused() const { return step == 10 || step == 11; }

// A crash at step 3 gives 1, at 5 gives 4, at 7 or 8 gives 6, and at 9 or later gives 8. Only the
// number is computed here; no step action runs.
int TutorialController::RollbackStep(int step) {
  if (step < 4) return 1;
  if (step <= 5) return 4;
  if (step <= 8) return 6;
  return 8;
}

// --- steps ---

void TutorialController::InitTutorial(int fromStep) {
  // The start-up decision counts once per component, even if the callback is called again.
  if (isInit) return;
  isInit = true;
  if (isTutorialSkip) {
    // The skip counts both levels as done, once: the money comes once and the next start is the menu.
    step = 3;
    SetFlag(levelName_1);
    SetFlag(levelName_2);
    // Raises step from 3 to 4, whose action marks the money as owed and, outside test mode, loads
    // the menu. This path does not set isTutorial, so the frame work stays off.
    NextStep();
    return;
  }
  isTutorial = true;
  step = fromStep;
  Log::Debug("InitTutorial");
  // Invoke finds the method by the name registered in the constructor. Starting from -1, the call
  // a second later reaches step 0, which loads the first level. With the flag already set, only
  // test mode schedules it.
  if (isTest || SettingsStore::GetInt(Loading::TutorialKey(levelName_1), 0) == 0) Invoke("NextStep", 1);
}

void TutorialController::NextStep() {
  ++step;
  Log::Debug("Увеличили tutorial step, теперь он: {}", step);
  if (AnalyticEvents::instance) AnalyticEvents::instance->Tutorial(step);
  PerformStep();
}

// Only stores the request; Step() changes Time::timeScale over the following frames. The target is
// read only while slow motion is on.
void TutorialController::SetSlowMo(bool on, float target) {
  isSlowMo = on;
  slowMoTarget = target;
}

void TutorialController::HideHints() {
  if (UI_Tutorial* hints = UI_Tutorial::instance) hints->Clear();
}

void TutorialController::SetFlag(const std::string& sceneName) {
  SettingsStore::SetInt(Loading::TutorialKey(sceneName), 1);
  // Saved at once: a kill after the money must not replay the level and pay again.
  SettingsStore::Save();
}

void TutorialController::PerformStep() {
  // Hints, car and body can each be missing, as at step 0, which runs before the level is loaded,
  // so every use below is guarded.
  UI_Tutorial* hints = UI_Tutorial::instance;
  VehicleRules* car = VehicleRules::instance;
  Rigidbody* body = car != nullptr ? car->Body() : nullptr;
  switch (step) {
    case 0:
      if (UI_Garage_controller* hub = UI_Garage_controller::instance; hub != nullptr && hub->winLoad)
        hub->winLoad->SetActive(true);
      SceneManager::LoadScene(levelName_1);
      break;
    case 1:
      if (hints) hints->SetStep(1);
      break;
    case 2:
      HideHints();
      timerLevel_1 = 0;
      SetSlowMo(false, 1);
      break;
    case 3:
      if (hints) hints->SetStep(2);
      // With a target of 1 the game keeps normal speed; the request only makes Step() turn on the
      // body's interpolation.
      SetSlowMo(true, 1.0f);
      break;
    case 4: {
      // Marks the reward as owed; PayMoney() pays it and clears the mark.
      isNeedGetMoney = true;
      HideHints();
      if (UI_Controller* hud = UI_Controller::instance; hud != nullptr && hud->win_Loading) hud->win_Loading->SetActive(true);
      // Set directly, because at step 4 isCanTutor() is already false for the first level and
      // Step() would not finish the easing there.
      Time::timeScale = 1;
      SetSlowMo(false, 1);
      if (isTest) {
        SceneManager::LoadScene(levelName_2);
      } else {
        // The active scene is read before the menu load is requested, so the flag goes to the
        // level just driven. Test mode stores no flag and goes straight on to the second level.
        SetFlag(SceneManager::GetActiveScene().name);
        SceneManager::LoadScene("menu");
      }
      break;
    }
    case 6:
      if (hints) hints->SetStep(3);
      SetSlowMo(true, slowMoVal);
      break;
    case 7:
      HideHints();
      SetSlowMo(false, 1);
      break;
    case 8:
      if (hints) hints->SetStep(4);
      SetSlowMo(true, slowMoVal);
      if (body != nullptr) body->SetAngularVelocity(Vector3{});
      break;
    case 9:
      // Step 9 passes straight on to 10 within the same call, so both numbers are counted and
      // reported. With isDead set the counter stays at 9.
      if (!isDead) NextStep();
      break;
    case 10:
      HideHints();
      SetSlowMo(false, 1);
      // No shipped car has a separately sprung body; the car only stops falling.
      if (body != nullptr) body->SetUseGravity(false);
      break;
    case 11:
      if (body != nullptr) {
        // Undoes the gravity switch of step 10, then gives a single push. As an impulse it changes
        // the velocity once, by forceVector times force divided by the body's mass.
        body->SetUseGravity(true);
        body->AddForce(forceVector * force, ForceMode::Impulse);
      }
      if (pid) Object::Destroy(pid.Get());
      else Log::Debug("TutorialController: no orientation controller to remove at step 11");
      pid = nullptr;
      break;
    case 13:
      if (hints) hints->SetStep(5);
      if (FBController::instance) FBController::instance->LogCompletedTutorialEvent("tutorial_end", 1);
      Log::Debug("Tutorial End");
      if (!isTest) {
        // The progress store and the level flag are separate stores, so each is saved on its own.
        ProgressStore::SetBool("isTutorial", false);
        ProgressStore::Save();
        SetFlag(SceneManager::GetActiveScene().name);
      }
      SetSlowMo(true, slowMoVal);
      isTutorial = false;
      break;
    case 14:
      HideHints();
      SetSlowMo(false, 1);
      // Step 13 has cleared isTutorial, so Step() no longer eases the scale and normal speed must
      // be set here.
      Time::timeScale = 1;
      break;
    // Steps 5 and 12 have no action, but the new number changes what the predicates answer:
    // IsOverturnReset() turns false at 5 and true again at 12.
    default:
      break;
  }
}

void TutorialController::OnSceneLoaded(const std::string& sceneName) {
  // Stored before any return, because the predicates compare this name with the level names even
  // when the tutorial ends here.
  scene = sceneName;
  if (sceneName != "main" && sceneName != "menu") {
    const LocationsController* locations = LocationsController::instance;
    if (locations != nullptr && locations->locationCurr && locations->locationCurr->locationData) {
      const std::string& id = locations->locationCurr->locationData->Id;
      // Entering a level under any other location ends the tutorial before a step can be
      // scheduled. If no current location is known, the scene name alone decides below.
      if (id != "Location_1_1" && id != "Location_1_2") {
        isTutorial = false;
        return;
      }
    }
  }
  // A tutorial level without its hint panels cannot teach: its run is a plain run.
  if (isTutorial && (sceneName == levelName_1 || sceneName == levelName_2) && !UI_Tutorial::instance) {
    Log::Warning("TutorialController: {} has no tutorial hints; the tutorial is off for this run", sceneName);
    isTutorial = false;
    return;
  }
  // A running tutorial gets its next step from elsewhere; scheduling one here as well would push
  // the counter one step too far.
  if (isTutorial) return;
  if (sceneName == levelName_1 || sceneName == levelName_2) {
    Log::Debug("Загрузили сцену: {}", sceneName);
    if (isTest || SettingsStore::GetInt(Loading::TutorialKey(sceneName), 0) == 0) Invoke("NextStep", 1);
  }
}

// --- crash, restart and leaving ---

void TutorialController::StepDead() {
  isDead = true;
  if (UI_Tutorial* hints = UI_Tutorial::instance) hints->SetDead();
  Time::timeScale = 1;
  if (LevelController* level = LevelController::instance) level->GoToLastCheckpointTutorial(isCanSpawnTutorialCar());
  else Log::Warning("TutorialController: a tutorial crash without a run controller; no respawn");
  step = RollbackStep(step);
  if (UI_Controller* hud = UI_Controller::instance) {
    if (hud->btn_ExitSlowMo) hud->btn_ExitSlowMo->SetActive(false);
    hud->CloseWinch();
  }
}

void TutorialController::ResetTutorial() {
  // Comes before the checks, so normal speed returns even in a level that has nothing to reset.
  Time::timeScale = 1;
  const LevelController* level = LevelController::instance;
  const std::string active = SceneManager::GetActiveScene().name;
  if (level == nullptr || !level->tutorialCheckpoints || (active != levelName_1 && active != levelName_2)) {
    Log::Debug("TutorialController: no tutorial triggers in this level; nothing to reset");
    return;
  }
  // One below the step wanted, because NextStep() adds one: a restart at step 2 performs step 1
  // and shows the first hint, and a restart at step 9 leads to 5.
  step = step < 5 ? 0 : 4;
  for (Transform* child : level->tutorialCheckpoints->transform->Children())
    if (auto* trigger = child->gameObject->GetComponent<TutorialCheckpoint>()) trigger->isActive = true;
  NextStep();
  if (UI_Controller* hud = UI_Controller::instance; hud != nullptr && hud->btn_ExitSlowMo)
    hud->btn_ExitSlowMo->SetActive(false);
}

void TutorialController::LeaveLevel() {
  SetSlowMo(false, 1);
  HideHints();
  const std::string active = SceneManager::GetActiveScene().name;
  if (active == levelName_1) {
    // Assigned rather than performed, so leaving early marks no money as owed. The number also
    // fits the second level, whose steps begin at 4, and isTutorial stays as it was.
    step = 4;
    SetFlag(levelName_1);
  } else if (active == levelName_2) {
    isTutorial = false;
    step = 0;
    SetFlag(levelName_2);
  }
}

void TutorialController::PayMoney() {
  if (!isNeedGetMoney) return;
  // Cleared before paying, so a repeated call finds nothing owed. The backend save follows the
  // payment so that it can include the new balance.
  isNeedGetMoney = false;
  PlayerInfo::SetCurrency(Currency::MoneySingle, true, rewardMoney);
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}

// --- frame work ---

void TutorialController::Update() { Step(Time::deltaTime); }

void TutorialController::Step(float dt) {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr || !isCanTutor()) return;
  Rigidbody* body = car->Body();
  // Counts game time, not real time; step 2 sets it back to 0.
  if (scene == levelName_1 && step <= 3) timerLevel_1 += dt;
  if (!pid && step <= 11) {
    pid = car->gameObject->AddComponent<PIDOrientationController>();
    pid->SetGains(50, 0, 0.1f);
    pid->targetRotation = Quaternion::Euler(0, 90, 0);  // upright, facing along the track
  }
  if (step == 10) {
    // Divides the velocity on each frame of step 10: with decrease at 5, a speed of 20 becomes 4,
    // then 0.8. The check also prevents a division by zero.
    if (body != nullptr && decrease > 0) body->SetVelocity(body->Velocity() * (1.0f / decrease));
    if (UI_Controller* hud = UI_Controller::instance; hud != nullptr && hud->btn_ExitSlowMo &&
                                                      !hud->btn_ExitSlowMo->ActiveSelf())
      hud->btn_ExitSlowMo->SetActive(true);
  }
  const float frame = dt;
  if (isSlowMo) {
    // At a tiny time scale the physics steps lie far apart in real time; interpolation fills the
    // drawn frames between them.
    if (body != nullptr && body->interpolation != RigidbodyInterpolation::Interpolate)
      body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    const float target = slowMoTarget;
    // With a frame of 0.02 and a speed of 3, the scale falls from 1 to 0.94. std::max stops it at
    // the target, and the next line lifts a scale that is already lower.
    if (Time::timeScale > target) Time::timeScale = std::max(target, Time::timeScale - frame * slowMoSpeedTransition);
    if (Time::timeScale <= target) Time::timeScale = target;
  } else {
    // The way back climbs by the same rule and is capped at 1. As dt is game time, the climb
    // starts slowly and quickens as the scale rises. Interpolation is dropped only once full speed
    // is reached.
    if (Time::timeScale < 1) Time::timeScale = std::min(1.0f, Time::timeScale + frame * slowMoSpeedTransition);
    if (Time::timeScale >= 1) {
      Time::timeScale = 1;
      if (body != nullptr && body->interpolation == RigidbodyInterpolation::Interpolate)
        body->SetInterpolation(RigidbodyInterpolation::None);
    }
  }
}
