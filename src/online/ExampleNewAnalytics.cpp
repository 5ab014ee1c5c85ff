/*
 * Sends three fixed Coins calls from Start, and does nothing when no AnalyticEvents instance
 * exists.
 */
#include "online/ExampleNewAnalytics.h"

#include "online/AnalyticEvents.h"

void ExampleNewAnalytics::Start() {
  AnalyticEvents* events = AnalyticEvents::instance;
  if (events == nullptr) return;
  events->Coins(100, "", "open_area_01");
  events->Coins(100, "loc_completed");
  events->Coins(100, "shop_small");
}

DUSTLINE_COMPONENT(ExampleNewAnalytics)
