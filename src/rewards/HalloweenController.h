#pragma once
// The seasonal event window of the garage scene: how many pumpkins the player
// has collected out of the fifty the event asks for. It only reads "Pumpkins";
// the pumpkin pickup in the levels is its only writer.

#include "platform/engine.h"
#include <string>

class HalloweenController : public Component {
 public:
  static inline Ref<HalloweenController> instance;
  static constexpr int kPumpkinsGoal = 50;

  HalloweenController();
  ~HalloweenController() override;
  HalloweenController(const HalloweenController&) = delete;
  HalloweenController& operator=(const HalloweenController&) = delete;

  std::string txt_Pumpkins;  // "12/50"
};
