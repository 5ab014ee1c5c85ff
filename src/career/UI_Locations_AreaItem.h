#pragma once
// One area of the locations window's list layout: name, price, progress, and
// its buy or play control.

#include "career/AreaInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

class GameObject;
class Image;
class Text;

class UI_Locations_AreaItem : public Component {
 public:
  Ref<Text> txt_Name, txt_Price, txt_Progress;
  Ref<Image> img_Icon;
  Ref<GameObject> go_Buy, go_Play;
  std::shared_ptr<AreaInfo> areaInfo;

  void Describe(FieldVisitor& f) override;
  // An unbought area priced 0 is opened here.
  void Setup(const std::shared_ptr<AreaInfo>& area);
  void Click_Buy();
  void Click_Play();
};
