/*
 * Swaps cameras and HUD by switching their objects on and off. Start decides from a per-scene
 * setting whether to run, and Update swaps everything back once the timer runs out.
 */
#include "run/PresentionLevelController.h"

#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "run/LevelController.h"

DUSTLINE_COMPONENT(PresentionLevelController)

void PresentionLevelController::Describe(FieldVisitor& f) {
  f("camPresentation", camPresentation);
  f("camMain", camMain);
  f("canvas", canvas);
  f("timer", timer);
  f("force", force);
}

void PresentionLevelController::Start() {
  const std::string key = Key(SceneManager::GetActiveScene().name);
  if (SettingsStore::GetInt(key, 0) != 0 && !force) return;
  // Stored at the start, so a fly-over left halfway still counts as shown.
  SettingsStore::SetInt(key, 1);
  SettingsStore::Save();
  if (camMain) camMain->SetActive(false);
  if (canvas) canvas->SetActive(false);
  if (camPresentation) camPresentation->SetActive(true);
  // The level is given the main camera even though it is switched off until the fly-over ends.
  if (LevelController::instance && camMain) LevelController::instance->cam = camMain->GetComponent<Camera>();
  presentation = true;
}

void PresentionLevelController::Update() {
  if (!presentation) return;
  timer -= Time::deltaTime;
  if (timer > 0) return;
  presentation = false;
  if (camMain) camMain->SetActive(true);
  if (canvas) canvas->SetActive(true);
  if (camPresentation) camPresentation->SetActive(false);
}
