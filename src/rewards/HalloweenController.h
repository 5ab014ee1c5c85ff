#pragma once
// The seasonal pumpkin event of the garage: the pumpkins collected towards the
// fifty that unlock the event car, and a countdown to the event's end on the
// device's local clock. It opens by itself on some menu visits; once the end
// has passed the window and its button are gone for good.

#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <vector>

class Text;

class HalloweenController : public Component {
 public:
  static inline Ref<HalloweenController> instance;
  static constexpr int kPumpkinsGoal = 50;

  HalloweenController();
  ~HalloweenController() override;
  HalloweenController(const HalloweenController&) = delete;
  HalloweenController& operator=(const HalloweenController&) = delete;
  void Describe(FieldVisitor& f) override;
  // Opens the window on menu visits 2, 4, 6, 8 and 10 and writes the count.
  void Awake() override;
  void Update() override;

  std::vector<Ref<Text>> timers;          // the second mirrors the first
  int64_t closeOfferTime = 1541375999;    // the end, Unix seconds of device local time
  Ref<GameObject> win;
  Ref<GameObject> button;
  Ref<Text> count;

  // "1d. 2h. 3m. 4" for a remaining time in seconds.
  static std::string CountdownText(int64_t remaining);
  // Once per frame with the device's local time: the countdown, or the event gone.
  void Tick(int64_t localNow);
};
