#pragma once
// The language button of the settings panel: a press steps to the next language.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Localisation;

class UIController1 : public Component {
 public:
  Ref<Localisation> localisation;  // found when the button's scene starts

  void Start() override;
  void ChoseLang();
};
