#pragma once
// One button of the colour grid: an image tinted with the colour, a lock while
// the shown car does not own it, a mark while the car wears it. A tap previews it.

#include "platform/engine.h"

#include <memory>

class CarInfo;
class ColorData;
class Image;

class UIMP_ColorBtn : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  std::shared_ptr<ColorData> colorData;
  Ref<Image> img_Color;
  Ref<GameObject> go_Lock, go_Selected;

  void Setup(const CarInfo& carInfo, const std::shared_ptr<ColorData>& color);
  void Click();
};
