#pragma once
// The hub's social window: one reward panel per social page; a page already
// paid hides its panel, and with all three paid the social button and window go.
// A scene singleton of the menu, registered from construction: its window starts hidden.

#include "platform/engine.h"

class SocialRewardController : public Component {
 public:
  static inline Ref<SocialRewardController> instance;

  Ref<GameObject> vkPanel, fbPanel, instPanel, win_Social;

  SocialRewardController() { instance = this; }
  ~SocialRewardController() override;
  void Describe(FieldVisitor& f) override;
  void CheckActive();
};
