/*
 * Lays weighted slots out as arcs, draws a winner and turns the wheel to it. Spin refreshes the
 * layout, picks the slot before anything moves, and then only animates towards that result. The
 * spinning flag, set for the length of the tween, blocks a second spin and turning by hand.
 * Payment is separate: Spin does not call ValidateRound, so the caller asks it first.
 */
#include "platform/ui/PrizeWheel.h"

#include <fmt/format.h>

#include <cmath>

void PrizeWheelRounds::Describe(FieldVisitor& f) {
  f("running", running);
  f("freeRounds", freeRounds);
  f("roundCost", roundCost);
}

bool PrizeWheelRounds::ValidateRound() {
  if (!running) return true;
  if (freeRounds > 0) {
    --freeRounds;
    return true;
  }
  // Free rounds are used up before anything is charged. With none left, a missing charge function
  // counts as an unpaid round.
  if (!charge || !charge(roundCost)) {
    Log::Warning("PrizeWheel: the round of {} was not paid", roundCost);
    return false;
  }
  return true;
}

void PrizeWheel::Slot::Describe(FieldVisitor& f) {
  f("weight", weight);
  f("colour", colour);
  f("icon", icon);
  f("hidden", hidden);
}

void PrizeWheel::Describe(FieldVisitor& f) {
  f("slots", slots);
  f("equalSpacing", equalSpacing);
  f("maxTurns", maxTurns);
  f("maxSpinTime", maxSpinTime);
  f("minSpinTime", minSpinTime);
  f("KRound", KRound);
  f("KTime", KTime);
  f("rounds", rounds);
}

namespace {
bool Shown(const PrizeWheel::Slot& s) { return !s.hidden && s.weight > 0; }
float Wrap(float angle) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
  float a = std::fmod(angle, 360.0f);
  return a < 0 ? a + 360.0f : a;
}
}  // namespace

void PrizeWheel::Layout() {
  float total = 0;
  int shown = 0;
  for (const Slot& s : slots)
    if (Shown(s)) {
      total += s.weight;
      ++shown;
    }
  float at = 0;
  for (Slot& s : slots) {
    s.fill = 0;
    // Weights 1 and 3 give fills 0.25 and 0.75 with starts 0 and 90. A slot not shown gets no arc
    // but still records where the next one starts.
    s.anchorAngle = at;
    if (!Shown(s)) continue;
    s.fill = equalSpacing ? 1.0f / static_cast<float>(shown) : s.weight / total;
    at += s.fill * 360.0f;
  }
}

int PrizeWheel::SlotAt(float angle) const {
  const float a = Wrap(angle);
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    if (!Shown(s)) continue;
    const float from = s.anchorAngle, to = s.anchorAngle + s.fill * 360.0f;
    // Counted once more a full turn on, so an arc across 0 is found.
    if ((a >= from && a < to) || (a + 360.0f >= from && a + 360.0f < to)) return static_cast<int>(i);
  }
  return -1;
}

float PrizeWheel::Rotation() const { return Wrap(transform->LocalEulerAngles().z); }

bool PrizeWheel::SetRotation(float z) {
  if (spinning) return false;
  transform->SetLocalEulerAngles({0, 0, z});
  return true;
}

bool PrizeWheel::ValidateRound() { return !rounds || rounds->ValidateRound(); }

int PrizeWheel::Spin() {
  float total = 0;
  // The odds follow the weights even with equalSpacing, which changes only the size of the arcs.
  for (const Slot& s : slots)
    if (Shown(s)) total += s.weight;
  if (spinning || total <= 0) {
    Log::Error("PrizeWheel: cannot spin ({})", spinning ? "a spin runs" : "no slot has a weight");
    return -1;
  }
  Layout();
  // One draw over the total weight: slot i wins with weight / total.
  float r = Random::Range(0.0f, total);
  int chosen = -1;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!Shown(slots[i])) continue;
    // Set before the comparison, so if rounding leaves r at or above the last weight, the last
    // shown slot still wins. With weights 1 and 3, a draw of 2.5 passes slot 0, leaves 1.5 and
    // stops at slot 1.
    chosen = static_cast<int>(i);
    if (r < slots[i].weight) break;
    r -= slots[i].weight;
  }
  lastSlot = chosen;
  spinning = true;
  onSpinStart.Raise(chosen);
  // Clockwise (z falls) by the whole turns, on to where the winner's arc centre
  // stands at the top: turned by z, the wheel shows its own angle z there.
  const Slot& win = slots[static_cast<size_t>(chosen)];
  const float centre = win.anchorAngle + win.fill * 180.0f;
  const float from = Rotation();
  const float turns = std::floor(std::max(0.0f, maxTurns));
  // From 10 with a centre of 45, the loop gives -315, and five turns more give -2115. The target
  // stays unwrapped, or the whole turns would be lost.
  float to = Wrap(centre);
  while (to > from) to -= 360.0f;
  to -= 360.0f * turns;
  const float seconds = std::max(maxSpinTime, minSpinTime);
  Ref<PrizeWheel> self(this);
  Tween::Value(fmt::format("wheel:{}", GetInstanceID()), from, to, seconds)
      .SetEase(Ease::OutCubic)
      .SetOwner(this)
      .OnUpdate([self](float z) {
        if (self) self->transform->SetLocalEulerAngles({0, 0, z});
      })
      .OnComplete([self, chosen] {
        if (!self) return;
        // Cleared before the event so that a listener may start the next spin at once.
        self->spinning = false;
        self->onSpinEnd.Raise(chosen);
      });
  return chosen;
}

DUSTLINE_COMPONENT(PrizeWheel)
DUSTLINE_COMPONENT(PrizeWheelRounds)
