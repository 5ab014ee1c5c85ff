/*
 * Runs a timed offer that closes itself. Enabling the object restarts the countdown, except in
 * level_4, where it switches itself off; Update then feeds the frame time to Step, which does
 * nothing unless `go` is set.
 */
#include "run/UI_WinGoCheckPointController.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_WinGoCheckPointController)

void UI_WinGoCheckPointController::Describe(FieldVisitor& f) {
  f("btnNot", btnNot);
  f("timerText", timerText);
}

void UI_WinGoCheckPointController::OnEnable() {
  if (SceneManager::GetActiveScene().name == "level_4") {
    go = false;
    gameObject->SetActive(false);
    return;
  }
  if (btnNot) btnNot->SetActive(false);
  go = true;
  timer = kOfferSeconds;
  if (timerText) timerText->text = std::to_string(static_cast<int>(std::ceil(timer)));
}

void UI_WinGoCheckPointController::Update() { Step(Time::deltaTime); }

void UI_WinGoCheckPointController::Step(float dt) {
  if (!go) return;
  if (timer > 0) {
    timer -= dt;
    // Rounded up, so 6.2 reads 7 and 0 does not appear while time remains.
    if (timerText) timerText->text = std::to_string(static_cast<int>(std::ceil(timer)));
  }
  if (timer < 4 && btnNot) btnNot->SetActive(true);
  if (timer < 0) {
    go = false;
    gameObject->SetActive(false);
  }
}
