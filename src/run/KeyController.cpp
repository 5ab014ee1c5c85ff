/*
 * Counts collected keys and marks the quest done at the target. Update waits one second and then
 * runs Setup, which reads the target, opens counting through isCan and shows the keys registered
 * so far; keys report through AddKey.
 */
#include "run/KeyController.h"

#include "career/LocationData.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "run/KeyObj.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"

DUSTLINE_COMPONENT(KeyController)

void KeyController::Awake() { Singleton::Register(instance, this); }

void KeyController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void KeyController::Update() {
  if (isInit) return;
  timerInit += Time::deltaTime;
  if (timerInit >= 1) Setup();
}

void KeyController::ShowCount() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui != nullptr && ui->txt_keys) ui->txt_keys->text = fmt::format("{}/{}", keys, keysMax);
}

void KeyController::Setup() {
  keys = 0;
  isInit = true;
  LocationsController* lc = LocationsController::instance;
  if (lc != nullptr && lc->locationCurr && lc->locationCurr->locationData) {
    // Without a location the previous keysMax stays in force.
    keysMax = lc->locationCurr->locationData->quest_ValMax;
  }
  isCan = true;
  if (UI_Controller* ui = UI_Controller::instance; ui != nullptr && ui->go_keys) ui->go_keys->SetActive(true);
  ShowCount();
  for (auto& key : list_Keys) {
    if (key) key->gameObject->SetActive(true);
  }
}

void KeyController::AddKey() {
  if (!isCan) return;
  keys += 1;
  ShowCount();
  if (keys >= keysMax) {
    // Counting closes before Finish: with a target of 3, a fourth key changes neither the count
    // nor the HUD.
    isCan = false;
    Finish();
  }
}

void KeyController::Finish() {
  if (LevelController::instance) LevelController::instance->isFinishQuest = true;
}
