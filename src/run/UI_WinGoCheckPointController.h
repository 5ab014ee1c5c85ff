#pragma once
// The result screen's continue offer after a failed run: it counts seven
// seconds down, shows its decline button after three, and closes itself when
// the time is up. No continue is offered on "level_4".

#include "platform/engine.h"
#include "platform/ui.h"

class UI_WinGoCheckPointController : public Component {
 public:
  // --- designer fields ---
  Ref<GameObject> btnNot;
  Ref<Text> timerText;

  float timer = 10;
  bool go = false;  // counting

  static constexpr float kOfferSeconds = 7;

  void OnEnable() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // One frame of `dt` seconds.
  void Step(float dt);
};
