/*
 * Senses the driver's head once per physics step and turns the result into crashes, race bangs and
 * flips. Step refreshes god mode, feeds the car's rotation to CountFlip, casts one ray, hands the
 * hit to the handler for a level, daily or race run, then awards a pending trick flip and runs the
 * stuck timer. wasCrash cuts later steps short, control gates flip counting and level runs, and
 * topDown, set by CountFlip, drives StuckStep. A level crash is claimed through
 * LevelController::TryEndRun, so it competes with the other ways an attempt can end.
 */
#include "run/HeadController.h"

#include "career/TutorialController.h"
#include "career/UI_Tutorial.h"
#include "career/Cargo.h"
#include "career/DailyModeController.h"
#include "career/DailyMode_Circus.h"
#include "career/LocationsController.h"
#include "career/UI_DailyMode_Game.h"
#include "core/AudioController.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Events.h"
#include "online/AnalyticEvents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "run/BonusController.h"
#include "run/CheckPoint.h"
#include "run/Elevator.h"
#include "run/FlipController.h"
#include "run/LevelController.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

#include <string>

DUSTLINE_COMPONENT(HeadController)

HeadController::HeadController() { RegisterMethod("ResetCanBang", [this] { ResetCanBang(); }); }

void HeadController::Describe(FieldVisitor& f) { f("control", control); }

void HeadController::Start() {
  trParent = transform->Root();
  rb = trParent->gameObject->GetComponent<Rigidbody>();
  if (TrickDetect* tricks = trParent->gameObject->GetComponent<TrickDetect>()) tricks->headController = this;
  sceneName = SceneManager::GetActiveScene().name;
}

void HeadController::FixedUpdate() { Step(Time::fixedDeltaTime); }

bool HeadController::IsPlayersCar() const {
  // Only the car driven on this device counts flips into the player's tasks;
  // a race's other car and the bot carry their own sensor.
  const VehicleRules* rules = trParent ? trParent->gameObject->GetComponent<VehicleRules>() : nullptr;
  return rules != nullptr && rules == VehicleRules::instance.Get() && !rules->isBot;
}

bool HeadController::IsLevelRun() {
  const LevelController* level = LevelController::instance;
  const UI_Controller* screens = UI_Controller::instance;
  return level != nullptr && screens != nullptr && level->IsActiveAndEnabled() && screens->IsActiveAndEnabled();
}

const MP_Car* HeadController::RaceCar() const {
  if (!trParent) return nullptr;
  return VehicleRules::RaceCarOf(*trParent->gameObject);
}

void HeadController::ReleaseWinch() {
  if (UI_Controller::instance) UI_Controller::instance->CloseWinch();
}

bool HeadController::IsIgnoredHit(int layer, const GameObject* hitObject) {
  if (layer == kIgnoredLayerA || layer == kIgnoredLayerB || hitObject == nullptr) return true;
  // A solid part of a checkpoint (a gate post) or of a lift (its walls) never
  // kills the driver: the hit object or one of its parents carries it. A road
  // block's ground beside the block's checkpoint does.
  for (const Transform* t = hitObject->transform; t != nullptr; t = t->Parent()) {
    const GameObject* go = t->gameObject;
    if (go->GetComponent<CheckPoint>() != nullptr || go->GetComponent<Elevator>() != nullptr ||
        go->GetComponent<Cargo>() != nullptr || go->GetComponent<TutorialCheckpoint>() != nullptr)
      return true;
  }
  return false;
}

// Two separate bands keep one roll from counting twice: qx 0.7 sets topDown, 0.3 lies in neither
// band and changes nothing, and 0.05 completes one flip. Wobbling around one threshold adds
// nothing until the car has been through both bands.
void HeadController::CountFlip(float qx) {
  if (!control) return;
  if (IsUpsideDown(qx)) {
    topDown = true;
  } else if (topDown && IsUpright(qx)) {
    topDown = false;
    // topDown is already cleared here, so a roll of the bot or of a race's other car is used up
    // without touching the player's counters.
    if (!IsPlayersCar()) return;
    ++flips;
    if (DailyModeController::RuleRuns(DailyModeType::Circus) && DailyMode_Circus::instance) ++DailyMode_Circus::instance->count;
    ProgressStore::SetInt("cuvyrocprogress", ProgressStore::GetInt("cuvyrocprogress", 0) + 1);
    ProgressStore::Save();
    if (FlipController::instance) FlipController::instance->AddFlip();
    // Marked but not yet awarded: the ray later in the same step can still cancel the trick
    // through a head hit.
    isCanAddTrickFlip = true;
  }
}

// TryEndRun has to come first: when something else, such as an empty tank, already claimed the
// attempt, the sound, the reason and the fail event are skipped and the driver is just stopped. On
// success level->crash starts the delay in LevelController::Update that leads to the result
// screen.
void HeadController::Crash() {
  LevelController* level = LevelController::instance;
  if (level != nullptr && !level->TryEndRun(RunEnd::Crash)) {
    // The attempt already ended another way: the driver is still stopped.
    control = false;
    wasCrash = true;
    return;
  }
  if (level != nullptr) {
    level->crash = true;
    level->whyEnd = "crash";
  }
  if (AudioController::instance) AudioController::instance->Play("scream");
  control = false;
  topDown = false;
  LocationsController* lc = LocationsController::instance;
  if (AnalyticEvents::instance != nullptr && lc != nullptr && lc->locationCurr && lc->locationCurr->locationData) {
    AnalyticEvents::instance->Location(lc->locationCurr->locationData->Id, "fail", 0);
  }
  Log::Debug("crash");
  wasCrash = true;
}

void HeadController::HeadHit(bool hit, int layer, GameObject* hitObject) {
  if (!hit) {
    isCollideHead = false;
    return;
  }
  const LevelController* level = LevelController::instance;
  const bool resultOpen = level != nullptr && level->resultShown;
  if (resultOpen || IsIgnoredHit(layer, hitObject)) {
    isCollideHead = false;
    ReleaseWinch();
    return;
  }
  if (!isGodMode) {
    Log::Debug("head hit '{}' at ({:.2f}, {:.2f})", hitObject != nullptr ? hitObject->name : "?", transform->Position().x,
               transform->Position().y);
    // The tutorial's crash rolls the lesson back instead of ending the run.
    TutorialController* tutorial = TutorialController::instance;
    // This path leaves wasCrash and control alone, so the sensor keeps working for the lesson's
    // next try.
    if (tutorial != nullptr && tutorial->isCanTutor() && tutorial->isCanRespawnInTutorPoint()) {
      tutorial->StepDead();
      return;
    }
    Crash();
  }
  isCanAddTrickFlip = false;
  isCollideHead = true;
  ReleaseWinch();
}

bool HeadController::IsDailyRun() { return UI_DailyMode_Game::instance != nullptr; }

void HeadController::DailyCrash() {
  ReleaseWinch();
  control = false;
  topDown = false;
  wasCrash = true;
  if (DailyModeController::instance) DailyModeController::instance->Finish(FinishType::Crash);
}

// Outside god mode a counted hit ends the run at once; in god mode it just sets isCollideHead and
// cancels a pending trick flip.
void HeadController::DailyHit(bool hit, int layer, GameObject* hitObject) {
  if (!hit || IsIgnoredHit(layer, hitObject)) {
    isCollideHead = false;
    return;
  }
  if (!isGodMode) {
    DailyCrash();
    return;
  }
  isCollideHead = true;
  isCanAddTrickFlip = false;
}

void HeadController::Bang(const MP_Car* car) {
  // Only the car driven on this device sends its own bang: a remote copy of the
  // other player's car, or a car without a race view, never does.
  if (car == nullptr || !car->hasNetworkView || !car->viewIsMine || car->isFinish) return;
  if (MP_Events::instance) MP_Events::instance->Send_Bang(std::to_string(car->viewID));
}

void HeadController::RaceHit(bool hit, int layer, GameObject* hitObject, const MP_Car* car) {
  if (!hit || IsIgnoredHit(layer, hitObject)) {
    isCollideHead = false;
    return;
  }
  if (!isGodMode && isCanBang && car != nullptr && car->hasNetworkView && car->viewIsMine && !car->isFinish) {
    isCanBang = false;
    // Zeroing the timer makes StuckStep hold the bang off for about 2 seconds and then re-arm it.
    // The 3-second Invoke also re-arms it when StuckStep is not reached, as in god mode.
    canBangTimer = 0;
    Invoke("ResetCanBang", 3);
    Bang(car);
  }
  isCanAddTrickFlip = false;
  isCollideHead = true;
}

// Time adds up while the car is upside down and slower than 2; righting it or reaching that speed
// starts the count again from zero. Past 3 seconds a daily run ends as a crash and a race car
// sends its bang, here without asking isCanBang.
void HeadController::StuckStep(float dt, float speed, const MP_Car* car) {
  if (topDown && speed < 2) {
    topDownTimer += dt;
    if (topDownTimer > 3) {
      topDownTimer = 0;
      canBangTimer = 0;
      isCanBang = false;
      Invoke("ResetCanBang", 3);
      // In a level run the timeout does nothing: god mode rights the car instead.
      if (IsDailyRun() && !IsLevelRun()) {
        DailyCrash();
        return;
      }
      if (!IsLevelRun()) Bang(car);
    }
  } else if (topDownTimer > 0) {
    topDownTimer = 0;
  }
  if (canBangTimer < 2) {
    canBangTimer += dt;
    isCanBang = false;
  } else {
    isCanBang = true;
  }
}

void HeadController::Step(float dt) {
  const TutorialController* tutorial = TutorialController::instance;
  isGodMode = BonusController::IsBonus("GodMode") || (tutorial != nullptr && tutorial->IsGodMode(sceneName));
  // No method here clears wasCrash; a respawn gets a live sensor because it instantiates a new
  // car.
  if (wasCrash) return;
  if (!trParent) trParent = transform->Root();
  if (!trParent) return;

  CountFlip(trParent->Rotation().x);

  const bool levelRun = IsLevelRun();
  // A level run takes precedence: with both present, the daily handler and its longer ray stay
  // unused.
  const bool dailyRun = !levelRun && IsDailyRun();
  if (levelRun && !control) return;
  const float length = levelRun ? kRayLevel : dailyRun ? kRayDaily : kRayRace;
  RaycastHit hit;
  const bool any = Physics::RaycastIgnoring(rb.Get(), transform->Position(), transform->Up(), hit, length,
                                            PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore);
  GameObject* hitObject = nullptr;
  // A hit without an object keeps layer 0 and a null object, which IsIgnoredHit drops because of
  // the missing object.
  int layer = 0;
  if (any && hit.gameObject != nullptr) {
    layer = hit.gameObject->layer;
    hitObject = hit.gameObject;
  }
  const MP_Car* raceCar = RaceCar();
  if (levelRun) {
    HeadHit(any, layer, hitObject);
    // A crash ends the step here, before the trick award and the stuck timer.
    if (wasCrash) return;
  } else if (dailyRun) {
    DailyHit(any, layer, hitObject);
    if (wasCrash) return;
  } else {
    RaceHit(any, layer, hitObject, raceCar);
  }

  // A flip whose step also had a counted head hit is no trick.
  if (isCanAddTrickFlip && TrickDetect::instance) {
    isCanAddTrickFlip = false;
    TrickDetect::instance->AddStat(TrickType::Flips, 1);
  }

  if (isGodMode) return;

  StuckStep(dt, rb ? rb->Velocity().Magnitude() : 0.0f, raceCar);
}
