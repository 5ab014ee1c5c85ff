#pragma once
// A map view of the career in the hub: when shown it makes sure the career
// progress is there (and counts a first level the tutorial cut short).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Text;

class LevelMap : public Component {
 public:
  Ref<Text> txt_Rules;  // designer text; nothing fills it

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  // Loads the progress when the area list is missing.
  void Setup();
};
