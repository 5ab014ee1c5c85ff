#pragma once
// The single-player shop window with its tabs; every "not enough money" road
// opens it on the coins tab.

#include "platform/engine.h"
#include <string>

class UI_SingleShopController : public Component {
 public:
  static inline Ref<UI_SingleShopController> instance;

  UI_SingleShopController();
  ~UI_SingleShopController() override;
  UI_SingleShopController(const UI_SingleShopController&) = delete;
  UI_SingleShopController& operator=(const UI_SingleShopController&) = delete;

  bool mainWindowOpen = false;
  std::string openTab;  // "" while no tab is open; "coins" shows the coin packs
  int openMotions = 0;  // how often the open motion ran

  void OpenMainWindow();
  // Closes every tab and opens the named one.
  void OpenWindow(const std::string& tab);
};
