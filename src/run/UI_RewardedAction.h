#pragma once
// The trick pop-up of the HUD and the live run reward beside it. A trick that
// reached its minimum is shown with its running value and money; the pop-up
// banks it once it has faded in, when a trick of another kind replaces it, or
// when it could not fade in within two seconds. The live reward pulses each
// time a trick is banked.

#include "platform/engine.h"
#include "platform/ui.h"

class Trick;
class TrickDetect;

class UI_RewardedAction : public Component {
 public:
  static inline Ref<UI_RewardedAction> instance;

  // --- designer fields ---
  Ref<CanvasGroup> canvasGroup;
  float speedView = 1;  // fade rate per second
  Ref<Text> txt, txt_R;
  Ref<Text> txt_Reward;
  Ref<Transform> anim_Reward;
  float animSpeed_Scale = 0.5f;
  float animSpeed_UnScale = 0.25f;

  // --- state ---
  bool isView = false;
  float timer = 0;
  bool isAnimReward = false;
  Trick* trick = nullptr;       // the trick on show; valid while its detector lives
  Ref<TrickDetect> trickOwner;  // the car's detector that owns `trick`

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // A trick reached its minimum.
  void View(Trick* shown, TrickDetect* owner);
  // A trick was banked: the live reward pulses.
  void UpdateAllReward();
  // One frame of `dt` seconds.
  void Step(float dt);

  // A running value as the pop-up writes it: cut to tenths, no trailing zeros (3, 2.5).
  static std::string ValueText(float value);

 private:
  Trick* Shown() const;  // `trick` while its detector lives, else nullptr
};
