/*
 * Unlocks multiplayer for this profile, by payment or for free, and brings everything that depends
 * on it into line. Both ways store "accessMP", hide the panel and set PlayerInfo's flag before the
 * profile is pushed and the hub's gates refresh. The hub, Playfab and analytics are optional, so
 * an unlock completes without them.
 */
#include "multiplayer/MP_OpenController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

namespace {

void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void PvPOpen() {
  if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->PvP("", "PvP_open");
}

// The hub's gates switch from the unlock offer to the open button at once.
void RefreshHubGates() {
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) hub->SetupCloseBtns();
}

}  // namespace

MP_OpenController::MP_OpenController() { instance = this; }

MP_OpenController::~MP_OpenController() {
  // A newer panel may already have registered itself, so only the own registration is cleared.
  if (instance.Get() == this) instance = nullptr;
}

void MP_OpenController::Describe(FieldVisitor& f) { f("nmoney", nmoney); }

void MP_OpenController::OnEnable() {
  if (ProgressStore::GetBool("accessMP", false)) HidePanel();
}

bool MP_OpenController::GetAccess() {
  // The store, not the hub's mirror: the price is taken from what is saved.
  const int money = ProgressStore::GetInt("money", 0);
  // Exactly 10000 is enough and leaves 0; 9999 is refused before anything has been changed.
  if (money < kPrice) {
    Log::Debug("MP_OpenController: {} money is not enough to open multiplayer", money);
    if (nmoney) nmoney->SetActive(true);
    return false;
  }
  const int left = money - kPrice;
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) hub->SetMoneyMirror(left);
  // Unlock and reduced money are both set before the one Save, so that save holds the purchase
  // together with its payment.
  ProgressStore::SetBool("accessMP", true);
  ProgressStore::SetInt("money", left);
  ProgressStore::Save();
  HidePanel();
  PlayerInfo::isAvailableMP = true;
  PushSave();
  PvPOpen();
  RefreshHubGates();
  return true;
}

void MP_OpenController::GetAccessFree() {
  PvPOpen();
  ProgressStore::SetBool("accessMP", true);
  ProgressStore::Save();
  HidePanel();
  PlayerInfo::isAvailableMP = true;
  PushSave();
  RefreshHubGates();
}

void MP_OpenController::HidePanel() {
  if (nmoney) nmoney->SetActive(false);
  if (gameObject != nullptr) gameObject->SetActive(false);
}

DUSTLINE_COMPONENT(MP_OpenController)
DUSTLINE_METHOD(MP_OpenController, GetAccess)
