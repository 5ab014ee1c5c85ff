/*
 * Runs the bomb on the car: after a grace period, driving too slowly for too long ends the run
 * with an explosion. Update reads the speed and passes it to Step, which works through the grace
 * timer first and the bomb timer after it. A win scores 1, any other end 0.
 */
#include "career/DailyMode_Danger.h"

#include "career/DailyModeController.h"
#include "career/DailyMode_LevelController.h"
#include "career/UI_DailyMode_Game.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(DailyMode_Danger)

void DailyMode_Danger::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Danger::Describe(FieldVisitor& f) {
  f("objs", objs);
  f("minSpeed", minSpeed);
  f("timerForWaitSpeedUp", timerForWaitSpeedUp);
  f("timerForWaitBang", timerForWaitBang);
}

void DailyMode_Danger::Start() {
  timerSpeedUp = timerForWaitSpeedUp;
  timerBang = timerForWaitBang;
}

void DailyMode_Danger::Setup() {
  if (objs) objs->SetActive(true);
  Log::Debug("SetupMode...OK!");
}

void DailyMode_Danger::Update() {
  if (!DailyModeController::RuleRuns(DailyModeType::Danger)) return;
  const VehicleRules* car = DailyModeController::ModeCar()->GetComponent<VehicleRules>();
  // A car without VehicleRules counts as standing still, so its bomb timer runs.
  Step(Time::deltaTime, car != nullptr ? car->Speed() : 0.0f);
}

void DailyMode_Danger::Step(float dt, float speedKmh) {
  if (const DailyModeController* service = DailyModeController::instance; service != nullptr && service->isFinish) return;
  if (!isCanCheckSpeed) {
    // The grace after the car appears.
    if (timerSpeedUp > 0) timerSpeedUp -= dt;
    else isCanCheckSpeed = true;
    return;
  }
  // Strictly below: with a minimum of 40, 39.9 is slow and 40 is not.
  const bool slow = speedKmh < minSpeed;
  if (UI_DailyMode_Game* hud = UI_DailyMode_Game::instance) hud->isBomb = slow;
  if (!slow) {
    // Reaching the speed refills the whole wait. With 1 of 5 seconds left, one fast frame gives 5
    // again.
    if (timerBang < timerForWaitBang) timerBang = timerForWaitBang;
    return;
  }
  if (timerBang > 0) {
    timerBang -= dt;
    return;
  }
  DailyModeController* service = DailyModeController::instance;
  if (service == nullptr) return;
  // The run is ended before the blast, so a crash caused by it cannot change the recorded outcome.
  service->Finish(FinishType::Bang);
  GameObject* car = DailyModeController::ModeCar();
  if (car == nullptr) return;
  if (VehicleRules* rules = car->GetComponent<VehicleRules>()) rules->fuel = 0;
  if (DailyMode_LevelController* level = DailyMode_LevelController::instance)
    level->Explode(car->transform->Position(), Quaternion::Identity());
}

int DailyMode_Danger::Finish(bool win) { return win ? 1 : 0; }
