#pragma once
// One day of the calendar window: its number, reward and whether it is the
// day to claim, claimable now, or already received in this pass of the list.

#include "platform/engine.h"

#include <memory>
#include <string>

class CrateData_Item;
class Image;
class Text;

class UI_DRItem : public Component {
 public:
  UI_DRItem();
  void Describe(FieldVisitor& f) override;

  Ref<Text> txt_Day, txt_Num;
  Ref<Image> img_Icon;
  Ref<GameObject> go_Selected, go_Available, go_Received;
  std::shared_ptr<CrateData_Item> item;
  int number = 0;  // 1-based day

  void Setup(std::shared_ptr<CrateData_Item> reward, int dayNumber);
  // The cell's tap: selects it in the window.
  void Click();
};
