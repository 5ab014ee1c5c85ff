#pragma once
// The medals window after a finish: one row per catalogue medal, rebuilt each
// time the window is shown.

#include "platform/engine.h"

#include <string>
#include <vector>

class UI_Medals_Item;

class UI_Medals : public Component {
 public:
  std::string rowTemplate = "MedalRow";  // template of one row
  Ref<Transform> trParent_Medals;        // where the rows go
  std::vector<Ref<UI_Medals_Item>> list_Medals;

  void OnEnable() override;
  void Describe(FieldVisitor& f) override;
  void Setup();
};
