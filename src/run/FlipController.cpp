/*
 * Counts flips up to flipsMax and then marks the quest done on the LevelController. Start
 * schedules Setup, which zeroes the count and opens counting; AddFlip closes counting again at the
 * target.
 */
#include "run/FlipController.h"

#include "run/LevelController.h"
#include "run/UI_Controller.h"

DUSTLINE_COMPONENT(FlipController)

FlipController::FlipController() { RegisterMethod("Setup", [this] { Setup(); }); }

void FlipController::Awake() { Singleton::Register(instance, this); }

void FlipController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void FlipController::Start() {
  // The quest set-up runs before the car has settled: a flip in the first second is forgotten.
  Invoke("Setup", 1.0f);
}

void FlipController::ShowCount() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui != nullptr && ui->txt_flips) ui->txt_flips->text = fmt::format("{}/{}", flips, flipsMax);
}

void FlipController::Setup() {
  flips = 0;
  isCan = true;
  if (UI_Controller* ui = UI_Controller::instance; ui != nullptr && ui->go_flips) ui->go_flips->SetActive(true);
  ShowCount();
}

void FlipController::AddFlip() {
  // Flips before Setup has run or after the target are dropped, so AddFlip reaches Finish at most
  // once per Setup.
  if (!isCan) return;
  flips += 1;
  ShowCount();
  if (flips >= flipsMax) {
    isCan = false;
    Finish();
  }
}

void FlipController::Finish() {
  if (LevelController::instance) LevelController::instance->isFinishQuest = true;
}
