#include "garage/GarageController.h"

#include "core/Currency.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"

bool GarageController::tutorialMoneyPending = false;
int GarageController::tutorialRewardMoney = 1500;

GarageController::GarageController() { instance = this; }

GarageController::~GarageController() {
  if (instance.Get() == this) instance = nullptr;
}

void GarageController::Init() {
  if (isInit) return;
  isInit = true;
  if (tutorialMoneyPending) {
    tutorialMoneyPending = false;
    PlayerInfo::SetCurrency(Currency::MoneySingle, true, tutorialRewardMoney);
    if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
  }
}

bool GarageController::IsAvailableByEvent(const std::string& settingsName) {
  return settingsName == "Schwimmwagen" && ProgressStore::GetInt("Pumpkins", 0) > 49;
}

DUSTLINE_COMPONENT(GarageController)
