#include "shop/UI_SingleShopController.h"

UI_SingleShopController* UI_SingleShopController::instance = nullptr;

UI_SingleShopController::UI_SingleShopController() { instance = this; }

UI_SingleShopController::~UI_SingleShopController() {
  if (instance == this) instance = nullptr;
}

void UI_SingleShopController::OpenMainWindow() {
  if (mainWindowOpen) return;
  mainWindowOpen = true;
  ++openMotions;
}

void UI_SingleShopController::OpenWindow(const std::string& tab) { openTab = tab; }
