#pragma once
// A label on a ghost car of a rated run: the rival's display name and avatar,
// set once when the label starts; hidden in a run that is not rated or has no rival.

#include "platform/engine.h"

class Image;
class Text;

class LeagueReplayGhost : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void Start() override;
  Ref<Image> avatar;
  Ref<Text> displayName;
  void Setup();
};
