/*
 * Shows one trick at a time and banks it through SaveStatAndReward. View sets the trick, its owner
 * and a two-second limit; Step, run each frame by Update, fades the group in, then banks, drops
 * the trick and fades out. Step also runs the reward pulse that UpdateAllReward requests and
 * rewrites the live total.
 */
#include "run/UI_RewardedAction.h"

#include "run/BonusController.h"
#include "run/LevelController.h"
#include "run/Trick.h"
#include "run/TrickDetect.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_RewardedAction)

void UI_RewardedAction::Describe(FieldVisitor& f) {
  f("canvasGroup", canvasGroup);
  f("speedView", speedView);
  f("txt", txt);
  f("txt_R", txt_R);
  f("txt_Reward", txt_Reward);
  f("anim_Reward", anim_Reward);
  f("animSpeed_Scale", animSpeed_Scale);
  f("animSpeed_UnScale", animSpeed_UnScale);
}

void UI_RewardedAction::Awake() { Singleton::Register(instance, this); }
void UI_RewardedAction::Start() { Singleton::Register(instance, this); }

void UI_RewardedAction::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

Trick* UI_RewardedAction::Shown() const {
  // A restart or continue replaces the car and its records with it.
  return trick != nullptr && trickOwner ? trick : nullptr;
}

std::string UI_RewardedAction::ValueText(float value) {
  if (!std::isfinite(value)) return "0";
  const double tenths = std::trunc(static_cast<double>(value) * 10.0);
  // 2.57 gives 25 tenths and prints 2.5; 3.04 gives 30 and prints 3.
  if (std::fmod(tenths, 10.0) == 0) return fmt::format("{}", static_cast<int64_t>(tenths / 10.0));
  return fmt::format("{:.1f}", tenths / 10.0);
}

void UI_RewardedAction::View(Trick* shown, TrickDetect* owner) {
  Trick* current = Shown();
  // A trick of the same kind takes over without banking and keeps the current alpha.
  if (current != nullptr && shown != nullptr && current->trickType != shown->trickType) {
    if (canvasGroup && canvasGroup->alpha > 0.01f) canvasGroup->alpha = 0;
    current->SaveStatAndReward();
  }
  isView = true;
  trick = shown;
  trickOwner = owner;
  timer = 2;
}

void UI_RewardedAction::UpdateAllReward() { isAnimReward = true; }

void UI_RewardedAction::Update() { Step(Time::deltaTime); }

void UI_RewardedAction::Step(float dt) {
  bool fading = !isView;
  if (isView) {
    if (Trick* t = Shown()) {
      if (txt) txt->text = t->GetTypeAsString() + " x" + ValueText(t->statTemp);
      if (txt_R) txt_R->text = fmt::format("{}", t->rewardForSave());
    }
    // Without a canvas group the alpha counts as 1, so the trick is banked in its first step.
    const float alpha = canvasGroup ? canvasGroup->alpha : 1.0f;
    if (alpha < 0.99f) {
      if (canvasGroup) canvasGroup->alpha = std::min(1.0f, alpha + dt * speedView);
    } else {
      timer = 1;
      isView = false;
      fading = true;
    }
  }
  if (fading) {
    if (Trick* t = Shown()) t->SaveStatAndReward();
    // Cleared right after banking, so later fade-out frames cannot bank the trick again.
    trick = nullptr;
    trickOwner.Reset();
    if (canvasGroup && canvasGroup->alpha > 0.01f) canvasGroup->alpha = std::max(0.0f, canvasGroup->alpha - dt * speedView);
  }
  if (timer > 0) timer -= dt;
  // When time runs out during the fade-in, the next Step sees isView false and banks the trick.
  if (!(timer > 0)) isView = false;

  if (Transform* pulse = anim_Reward) {
    const Vector3 s = pulse->LocalScale();
    if (isAnimReward) {
      // At the default speeds the scale grows from 1 to 1.1 in about 0.2 s and shrinks back in
      // about 0.4 s.
      if (s.x < 1.1f) {
        const float g = animSpeed_Scale * dt;
        pulse->SetLocalScale(Vector3{s.x + g, s.y + g, s.z + g});
      } else {
        isAnimReward = false;
      }
    } else if (s.x > 1) {
      const float g = animSpeed_UnScale * dt;
      pulse->SetLocalScale(Vector3{s.x - g, s.y - g, s.z - g});
    } else {
      // The last shrink can land just below 1, so the scale is set back exactly.
      pulse->SetLocalScale(Vector3{1, 1, 1});
    }
  }

  if (LevelController* level = LevelController::instance) {
    // The run controller keeps rewardRealtime itself every frame; the pop-up shows it.
    if (txt_Reward) {
      const int64_t shown = static_cast<int64_t>(level->rewardRealtime) * (BonusController::IsBonus("Money") ? 2 : 1);
      txt_Reward->text = fmt::format("{}", shown);
    }
  }
}
