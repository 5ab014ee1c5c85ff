/*
 * Drops meteors near the car at random intervals while an Armageddon run is going on. Setup shows
 * the hazards and draws the first wait; Update counts it down, draws the next one and spawns a
 * rock from the template. The result is 1 for a win and 0 otherwise.
 */
#include "career/DailyMode_Armageddon.h"

#include "career/CrashObj.h"
#include "career/DailyModeController.h"

DUSTLINE_COMPONENT(DailyMode_Armageddon)

void DailyMode_Armageddon::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Armageddon::Describe(FieldVisitor& f) {
  f("trParent_CrashObj", trParent_CrashObj);
  f("meteor", meteor);
  f("spawn_TimeRandom", spawn_TimeRandom);
  f("spawn_DistRandom", spawn_DistRandom);
  f("moveSpeedK", moveSpeedK);
}

void DailyMode_Armageddon::Setup() {
  if (trParent_CrashObj) {
    trParent_CrashObj->gameObject->SetActive(true);
    for (int i = 0; i < trParent_CrashObj->ChildCount(); ++i) trParent_CrashObj->GetChild(i)->gameObject->SetActive(true);
  }
  ResetTime();
  isInit = true;
  Log::Debug("SetupMode...OK!");
}

void DailyMode_Armageddon::ResetTime() { spawn_Time = Random::Range(spawn_TimeRandom.x, spawn_TimeRandom.y); }

void DailyMode_Armageddon::Update() {
  // RuleRuns can be true before Setup, so isInit keeps meteors away until the rules are on.
  if (!isInit || !DailyModeController::RuleRuns(DailyModeType::Armageddon)) return;
  if (spawn_Time > 0) {
    spawn_Time -= Time::deltaTime;
    return;
  }
  ResetTime();
  GenerateMeteor();
}

void DailyMode_Armageddon::GenerateMeteor() {
  GameObject* car = DailyModeController::ModeCar();
  if (car == nullptr) return;
  const float r = Random::Range(spawn_DistRandom.x, spawn_DistRandom.y);
  const Vector3 c = car->transform->Position();
  // One offset serves both axes, so the rock starts on a 45 degree line from the car: with the car
  // at (100, 5) and r = 30 it appears at (130, 35).
  const Vector3 at{c.x + r, c.y + r, c.z};
  const Quaternion none = Quaternion::Identity();
  GameObject* made = ContentLoader::InstantiateTemplate(meteor, &at, &none, nullptr);
  CrashObj* rock = made != nullptr ? made->GetComponent<CrashObj>() : nullptr;
  if (rock == nullptr) {
    Log::Error("DailyMode_Armageddon: the meteor template \"{}\" has no CrashObj", meteor);
    // A template without the component would otherwise leave a useless object in the scene.
    if (made != nullptr) Object::Destroy(made);
    return;
  }
  rock->CalculateSpeed();
}

int DailyMode_Armageddon::Finish(bool win) { return win ? 1 : 0; }
