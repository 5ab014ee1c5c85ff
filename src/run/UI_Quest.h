#pragma once
// A quest window of a location run: the one shown at the start (confirmed by
// the player, which starts the par-time clock) and the panel on the result
// screen that says whether the quest was done.

#include "platform/engine.h"
#include "platform/ui.h"

class LocationData;

class UI_Quest : public Component {
 public:
  // --- designer fields ---
  Ref<Image> img;
  Ref<Text> txt_desc, txt_exp, txt_money;
  Ref<GameObject> go_Finished, go_Failed;
  Ref<GameObject> go_notHaveQuest;  // optional "no quest here" panel

  bool isStart = true;  // the window has not been confirmed yet

  UI_Quest();
  void Update() override;
  void Describe(FieldVisitor& f) override;

  void Setup(const LocationData& location, bool isFinished, bool isStartWindow);
  // The window's confirm button.
  void Click_Continue();

  // The quest text: the localised description with the target in place of its one "%".
  static std::string DescriptionText(const std::string& localised, int target);
};
