// Panels that open and close with a motion, the recycling list and the prize wheel.

#include "platform/ui.h"

#include <fmt/format.h>

#include <numeric>

// --- panel ---

std::string Panel::TweenName() const { return fmt::format("panel:{}", GetInstanceID()); }

void Panel::Open() {
  isOpen = true;
  gameObject->SetActive(true);
  CanvasGroup* group = fade ? GetComponent<CanvasGroup>() : nullptr;
  transform->SetLocalScale(Vector3::One() * openFromScale);
  if (group) group->alpha = 0;
  Ref<Panel> self(this);
  const float from = openFromScale;
  Tween::Value(TweenName(), 0, 1, openSeconds)
      .SetEase(Ease::OutBack)
      .SetOwner(this)
      .SetUnscaled()
      .OnProgress([self, from](Vector3 v, float progress) {
        if (!self) return;
        self->transform->SetLocalScale(Vector3::One() * Mathf::LerpUnclamped(from, 1, v.x));
        if (CanvasGroup* g = self->fade ? self->GetComponent<CanvasGroup>() : nullptr) g->alpha = progress;
      })
      .OnComplete([self] {
        if (!self) return;
        self->transform->SetLocalScale(Vector3::One());
        self->onOpened.Raise();
      });
}

void Panel::Close() {
  if (!isOpen && !gameObject->ActiveSelf()) return;
  isOpen = false;
  Ref<Panel> self(this);
  const float from = transform->LocalScale().x;
  const float to = openFromScale;
  Tween::Value(TweenName(), 0, 1, closeSeconds)
      .SetEase(Ease::InQuad)
      .SetOwner(this)
      .SetUnscaled()
      .OnProgress([self, from, to](Vector3 v, float progress) {
        if (!self) return;
        self->transform->SetLocalScale(Vector3::One() * Mathf::LerpUnclamped(from, to, v.x));
        if (CanvasGroup* g = self->fade ? self->GetComponent<CanvasGroup>() : nullptr) g->alpha = 1 - progress;
      })
      .OnComplete([self] {
        if (!self) return;
        self->gameObject->SetActive(false);
        self->onClosed.Raise();
      });
}

bool Panel::IsSettled() const { return !Tween::IsRunning(TweenName()); }

void Panel::Describe(FieldVisitor& f) {
  f("openSeconds", openSeconds);
  f("closeSeconds", closeSeconds);
  f("openFromScale", openFromScale);
  f("fade", fade);
}

// --- prize wheel ---

int PrizeWheel::Spin() {
  float total = 0;
  for (float w : weights) total += w > 0 ? w : 0;
  if (spinning || total <= 0) {
    Log::Error("PrizeWheel: cannot spin ({})", spinning ? "a spin runs" : "no sector has a weight");
    return -1;
  }
  // A draw over the total weight, then the sector it falls in.
  float r = Random::Range(0.0f, total);
  int chosen = -1;
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0) continue;
    chosen = static_cast<int>(i);
    if (r < weights[i]) break;
    r -= weights[i];
  }
  lastSector = chosen;
  spinning = true;
  const float sector = 360.0f / static_cast<float>(weights.size());
  const float end = -(360.0f * static_cast<float>(extraTurns) + sector * static_cast<float>(chosen));
  Ref<PrizeWheel> self(this);
  Tween::Value(fmt::format("wheel:{}", GetInstanceID()), 0, end, spinSeconds)
      .SetEase(Ease::OutCubic)
      .SetOwner(this)
      .OnUpdate([self](float z) {
        if (self) self->transform->SetLocalEulerAngles({0, 0, z});
      })
      .OnComplete([self, chosen] {
        if (!self) return;
        self->spinning = false;
        self->onSpinEnd.Raise(chosen);
      });
  return chosen;
}

void PrizeWheel::Describe(FieldVisitor& f) {
  f("weights", weights);
  f("spinSeconds", spinSeconds);
  f("extraTurns", extraTurns);
}

DUSTLINE_COMPONENT(Panel)
DUSTLINE_COMPONENT(PrizeWheel)

void LinkMotionComponents() {}
