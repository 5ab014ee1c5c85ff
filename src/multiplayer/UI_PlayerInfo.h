#pragma once
// The main menu's player badge: the backend display name and the current
// avatar, shown once the backend login is done. Its button opens the
// multiplayer menu.

#include "platform/engine.h"

#include <vector>

class Image;
class Text;

class UI_PlayerInfo : public Component {
 public:
  static inline Ref<UI_PlayerInfo> instance;

  UI_PlayerInfo();
  ~UI_PlayerInfo() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;

  Ref<GameObject> menu_PlayerBtn;
  Ref<Text> menu_PlayerName, menu_PlayerLevel;
  Ref<Image> menu_PlayerAvatar;
  std::vector<Ref<GameObject>> GOs_DisableAfterLogin;

  // Nothing before a backend login; then the badge shows and the login objects hide.
  void Setup();
};
