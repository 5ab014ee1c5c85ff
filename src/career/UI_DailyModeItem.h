#pragma once
// One reward of today's daily mode in the daily-mode window.

#include "platform/engine.h"

#include <memory>

class CrateData_Item;
class Image;
class Text;

class UI_DailyModeItem : public Component {
 public:
  Ref<Text> txt_Name, txt_Num;
  Ref<Image> img_Icon;
  Ref<GameObject> go_Received;
  std::shared_ptr<CrateData_Item> rewardData;

  void Describe(FieldVisitor& f) override;
  void Setup(std::shared_ptr<CrateData_Item> reward, bool received);
};
