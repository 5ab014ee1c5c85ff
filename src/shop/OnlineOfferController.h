#pragma once
// Pops the online pack ("ONLINE") up on every second opening of the
// multiplayer menu until it is bought. It sits on an always-active child of
// the menu, so it is enabled with each opening.

#include "platform/engine.h"

#include <string>

class Panel;
class Text;

class OnlineOfferController : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  Ref<GameObject> window, window2;
  Ref<Text> price;
  Ref<Panel> motion;
  std::string lastMotion;  // the name of the last popup motion ("Motionacb7c")

  void OnEnable() override;
  void BuyPack();
};
