/*
 * Counts down to closeOfferTime on the device's local clock and hides the window and button after
 * it. Awake reads the stored visit number and pumpkin count once, while Update passes the current
 * time to Tick each frame, so a window that Awake opens after the end is closed by the next Tick.
 */
#include "rewards/HalloweenController.h"

#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "platform/ui.h"
#include "rewards/GameClock.h"

#include <cmath>

HalloweenController::HalloweenController() { instance = this; }

HalloweenController::~HalloweenController() {
  if (instance.Get() == this) instance = nullptr;
}

void HalloweenController::Describe(FieldVisitor& f) {
  f("timers", timers);
  f("closeOfferTime", closeOfferTime);
  f("win", win);
  f("button", button);
  f("count", count);
}

void HalloweenController::Awake() {
  instance = this;
  const int visit = ProgressStore::GetInt("openMenu", 0);
  if (win && visit >= 2 && visit <= 10 && visit % 2 == 0) win->SetActive(true);
  if (count) count->text = std::to_string(ProgressStore::GetInt("Pumpkins", 0)) + "/" + std::to_string(kPumpkinsGoal);
}

std::string HalloweenController::CountdownText(int64_t rem) {
  // Each remainder drops the larger units first: 93784 gives "1d. 2h. 3m. 4".
  return std::to_string(rem / 86400) + "d. " + std::to_string(rem % 86400 / 3600) + "h. " +
         std::to_string(rem % 3600 / 60) + "m. " + std::to_string(rem % 60);
}

void HalloweenController::Tick(int64_t localNow) {
  const int64_t rem = TimeStamp::Until(closeOfferTime, localNow);
  // At exactly 0 the countdown still shows; hiding starts a second later.
  if (rem < 0) {
    if (win) win->SetActive(false);
    if (button) button->SetActive(false);
    return;
  }
  const std::string text = CountdownText(rem);
  for (const Ref<Text>& timer : timers)
    if (timer) timer->text = text;
}

void HalloweenController::Update() { Tick(static_cast<int64_t>(std::trunc(DeviceLocalUnixTime()))); }

DUSTLINE_COMPONENT(HalloweenController)
