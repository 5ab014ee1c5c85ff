#pragma once
// One button of the flag grid: the flag's icon, a lock while the shown car
// does not own it, a mark while the car wears it. A tap previews it.

#include "platform/engine.h"

#include <memory>

class CarInfo;
class FlagData;
class Image;

class UIMP_FlagBtn : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  std::shared_ptr<FlagData> flagData;
  Ref<Image> img_Flag;
  Ref<GameObject> go_Lock, go_Selected;

  void Setup(const CarInfo& carInfo, const std::shared_ptr<FlagData>& flag);
  void Click();
};
