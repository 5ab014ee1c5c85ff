// Panels that open and close with a motion, the recycling list and the prize wheel.

#include "platform/ui.h"

#include <fmt/format.h>

#include <numeric>

// --- panel ---

std::string Panel::TweenName() const { return fmt::format("panel:{}", GetInstanceID()); }

// Open and Close run under one tween name, which is also the name IsSettled asks about, so a panel
// in either motion counts as unsettled. The object is activated first, then put at its starting
// scale and alpha before the tween has made a step, so it does not show at full size beforehand.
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
        // OutBack runs past 1 before it settles, and the unclamped lerp lets that show: from 0.8,
        // an eased value of 1.1 gives a scale of 1.02. Alpha takes progress instead of the eased
        // value.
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
  // Only a panel that is both marked closed and inactive is skipped, so one that was active in the
  // scene without Open can still be closed.
  if (!isOpen && !gameObject->ActiveSelf()) return;
  isOpen = false;
  Ref<Panel> self(this);
  // Starting at the present scale lets a Close in the middle of opening carry on from there
  // without a jump in size.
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
        // The object is already inactive when onClosed is raised, so a listener that opens the
        // panel again is not undone here.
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

// --- list view ---

void ListView::EnsureRows() {
  // Rows are built once and then reused; a later change of visibleRows adds or removes none.
  if (!rows.empty()) return;
  for (int i = 0; i < visibleRows; ++i) {
    GameObject* row = nullptr;
    if (!rowTemplate.empty()) row = Object::Instantiate(rowTemplate, transform);
    else row = GameObject::Create(fmt::format("Row{}", i), transform);
    if (row) rows.emplace_back(row);
  }
}

void ListView::Refill() {
  EnsureRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    GameObject* row = rows[i].Get();
    if (!row) continue;
    const int item = firstVisible + static_cast<int>(i);
    // With 3 rows, firstVisible 4 and 6 items, the rows stand for items 4, 5 and 6; the last is
    // past the end and is hidden without being filled.
    const bool shown = item < itemCount;
    row->SetActive(shown);
    if (shown && fillRow) fillRow(row, item);
  }
}

void ListView::SetItemCount(int count) {
  itemCount = count < 0 ? 0 : count;
  // The last full page sets the limit: 10 items in 4 rows allow a first item of 6 at most, and
  // fewer items than rows give 0.
  firstVisible = Mathf::ClampInt(firstVisible, 0, std::max(0, itemCount - visibleRows));
  Refill();
}

void ListView::JumpTo(int item, bool animate) {
  const int target = Mathf::ClampInt(item, 0, std::max(0, itemCount - visibleRows));
  if (!animate || jumpSeconds <= 0) {
    firstVisible = target;
    Refill();
    return;
  }
  Ref<ListView> self(this);
  Tween::Value(fmt::format("list:{}", GetInstanceID()), static_cast<float>(firstVisible), static_cast<float>(target),
               jumpSeconds)
      .SetEase(Ease::OutCubic)
      .SetOwner(this)
      .OnUpdate([self](float v) {
        if (!self) return;
        const int at = Mathf::RoundToInt(v);
        // The tween moves in fractions but rows hold whole items, so they are refilled only when
        // the rounded index changes.
        if (at != self->firstVisible) {
          self->firstVisible = at;
          self->Refill();
        }
      });
}

void ListView::Describe(FieldVisitor& f) {
  f("visibleRows", visibleRows);
  f("jumpSeconds", jumpSeconds);
  f("rowTemplate", rowTemplate);
}

DUSTLINE_COMPONENT(Panel)
DUSTLINE_COMPONENT(ListView)

void LinkMotionComponents() {}
