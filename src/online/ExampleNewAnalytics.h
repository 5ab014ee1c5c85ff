#pragma once
// A sample of the currency hooks: when started it reports 100 single-player
// money three times (spent on "open_area_01", gained on "loc_completed" and on
// "shop_small"). No shipped scene holds it: its fake events would enter the
// analytics record.

#include "platform/engine.h"

class ExampleNewAnalytics : public Component {
 public:
  void Start() override;
};
