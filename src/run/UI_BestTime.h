#pragma once
// The best-time window: the car a location pays for its best time, with its
// name and picture.

#include "platform/engine.h"
#include "platform/ui.h"

class CarSettings;

class UI_BestTime : public Component {
 public:
  Ref<Text> txt_CarName;
  Ref<Image> img_CarIcon;
  Ref<CarSettings> car;

  void Describe(FieldVisitor& f) override;
  void Setup(CarSettings* shown);
};
