#pragma once
// The season-end popup: the league the season was played in, the place
// reached and what it paid.

#include "platform/engine.h"

class Image;
class Text;
class UI_LeagueItem;

class UI_LeagueReward : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  Ref<Image> img_Icon;
  Ref<Text> txt_Name, txt_Place;
  Ref<UI_LeagueItem> reward;
  void Setup();
  // Every "%" of the text replaced by the place.
  static std::string PlaceText(const std::string& text, int place);
};
