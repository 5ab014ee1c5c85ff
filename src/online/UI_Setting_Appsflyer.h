#pragma once
// The settings line that would show the install-attribution id; no
// attribution service is connected, so the text stays as the scene sets it.

#include "platform/engine.h"
#include "platform/ui.h"

class UI_Setting_Appsflyer : public Component {
 public:
  void Describe(FieldVisitor& f) override { f("id", id); }
  Ref<Text> id;
};
