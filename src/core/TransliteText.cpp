/*
 * Fills the label from the language table each time the object is enabled.
 */
#include "core/TransliteText.h"

#include "core/Localisation.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(TransliteText)

void TransliteText::Describe(FieldVisitor& f) { f("key", key); }

void TransliteText::OnEnable() {
  Text* label = GetComponent<Text>();
  // Only an empty key is taken from the label, so a later enable does not mistake the translated
  // text for the key.
  if (key.empty() && label != nullptr) key = label->text;
  if (!key.empty() && Localisation::instance) GetText();
}

void TransliteText::GetText() {
  Text* label = GetComponent<Text>();
  if (label == nullptr || !Localisation::instance) return;
  label->text = Localisation::instance->GetText(key);
}
