#include "shop/UI_SingleShopController.h"


UI_SingleShopController::UI_SingleShopController() { instance = this; }

UI_SingleShopController::~UI_SingleShopController() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_SingleShopController::OpenMainWindow() {
  if (mainWindowOpen) return;
  mainWindowOpen = true;
  ++openMotions;
}

void UI_SingleShopController::OpenWindow(const std::string& tab) { openTab = tab; }

DUSTLINE_COMPONENT(UI_SingleShopController)
