/*
 * Shows a random hint and replaces it on a timer, with one random picture switched on at start. A
 * new draw may repeat the previous hint.
 */
#include "garage/SovetController.h"

#include "core/Localisation.h"

DUSTLINE_COMPONENT(SovetController)

void SovetController::Describe(FieldVisitor& f) {
  f("textSovet", textSovet);
  f("imgs", imgs);
}

void SovetController::ShowHint() {
  // The upper bound is excluded, so 7 gives keys up to "sovet6". Without the localisation service
  // the key itself is shown.
  const std::string key = "sovet" + std::to_string(Random::Range(1, 7));
  if (textSovet) textSovet->text = Localisation::instance ? Localisation::instance->GetText(key) : key;
}

void SovetController::Start() {
  ShowHint();
  timer = 10;
  if (imgs.empty()) return;
  // All pictures go off first, so whichever were left on in the scene, at most one remains.
  for (auto& img : imgs)
    if (img) img->SetActive(false);
  if (auto& chosen = imgs[static_cast<size_t>(Random::Range(0, static_cast<int>(imgs.size())))]) chosen->SetActive(true);
}

void SovetController::Update() {
  timer -= Time::deltaTime;
  if (timer > 0) return;
  timer = 10;
  ShowHint();
}
