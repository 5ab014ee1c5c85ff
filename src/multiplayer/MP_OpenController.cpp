#include "multiplayer/MP_OpenController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"


MP_OpenController::MP_OpenController() { instance = this; }

MP_OpenController::~MP_OpenController() {
  if (instance.Get() == this) instance = nullptr;
}

bool MP_OpenController::GetAccess() {
  const int money = UI_Garage_controller::instance != nullptr ? UI_Garage_controller::instance->money
                                                              : ProgressStore::GetInt("money", 0);
  if (money < kPrice) {
    Log::Debug("MP_OpenController: {} money is not enough to open multiplayer", money);
    return false;
  }
  PlayerInfo::SetCurrency(Currency::MoneySingle, false, kPrice);
  Open();
  return true;
}

void MP_OpenController::GetAccessFree() {
  if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->PvP("", "PvP_open");
  Open();
}

void MP_OpenController::Open() {
  ProgressStore::SetBool("accessMP", true);
  ProgressStore::Save();
  panelShown = false;
  PlayerInfo::isAvailableMP = true;
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

DUSTLINE_COMPONENT(MP_OpenController)
