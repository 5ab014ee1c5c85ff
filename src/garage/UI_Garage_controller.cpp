#include "garage/UI_Garage_controller.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"

UI_Garage_controller* UI_Garage_controller::instance = nullptr;

UI_Garage_controller::UI_Garage_controller() { instance = this; }

UI_Garage_controller::~UI_Garage_controller() {
  if (instance == this) instance = nullptr;
}

void UI_Garage_controller::LoadMirrors() {
  exp = ProgressStore::GetInt("exp", 0);
  money = ProgressStore::GetInt("money", 0);
  expText = std::to_string(exp);
  moneyText = std::to_string(money);
}

void UI_Garage_controller::UpdateMPText() {
  mpGoldText = std::to_string(PlayerInfo::gold);
  mpMoneyText = std::to_string(PlayerInfo::money);
}

void UI_Garage_controller::BeginAds() {}

void UI_Garage_controller::EndAds() {
  // The overlay stays until the advert service's block timer hides it.
}

void UI_Garage_controller::ShowNewCar(const std::string& templateName) {
  newCarName = templateName;
  winNewCarShown = true;
}
