#pragma once
// One row of the medals window: a medal's picture, name, description, reward
// and how far this run got toward it.

#include "platform/engine.h"
#include "platform/ui.h"

class MedalData;

class UI_Medals_Item : public Component {
 public:
  Ref<Image> img_Icon;
  Ref<Text> txt_Name, txt_Desc, txt_exp, txt_money;
  Ref<Image> img_Progress;
  Ref<GameObject> go_Finished;

  void Describe(FieldVisitor& f) override;
  void Setup(const MedalData& medal);

  // The run's progress toward a medal: its trick total over its target.
  static float Progress(const MedalData& medal);
};
