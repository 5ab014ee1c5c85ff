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

DUSTLINE_COMPONENT(Panel)

void LinkMotionComponents() {}
