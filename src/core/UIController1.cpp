/*
 * Looks up the Localisation at Start and forwards the button's press to it when found.
 */
#include "core/UIController1.h"

#include "core/Localisation.h"
#include "platform/engine.h"

DUSTLINE_COMPONENT(UIController1)

void UIController1::Start() { localisation = Object::FindObjectOfType<Localisation>(); }

void UIController1::ChoseLang() {
  if (localisation) localisation->ChoseLang();
}
