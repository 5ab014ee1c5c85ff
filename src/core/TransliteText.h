#pragma once
// A fixed label that shows its key's text in the player's language. The
// designer writes the key as the label's text (or in `key`); whenever the
// label becomes active it shows the current language's text.

#include "platform/engine/Component.h"

#include <string>

class TransliteText : public Component {
 public:
  std::string key;

  void OnEnable() override;
  // Sets the label (the Text on this object) to the text of `key`.
  void GetText();
  void Describe(FieldVisitor& f) override;
};
