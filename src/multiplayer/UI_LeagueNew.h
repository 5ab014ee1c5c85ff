#pragma once
// The popup that names the league the player has just moved to.

#include "platform/engine.h"

class Image;
class Text;

class UI_LeagueNew : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  Ref<Image> img_Icon;
  Ref<Text> txt_Name;
  // Shows the new league's name and emblem; nothing changes without one.
  void Setup();
};
