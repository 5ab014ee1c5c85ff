#pragma once
// A map button that makes an area and a location the current ones.

#include "platform/engine/Component.h"

#include <string>

class LevelMapItem : public Component {
 public:
  std::string areaID, locationID;

  void Describe(FieldVisitor& f) override;
  // Either may become none when its id has no progress.
  void Click();
};
