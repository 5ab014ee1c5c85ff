#include "multiplayer/MultiplayerLinks.h"

#include "core/PlayerInfo.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_UI.h"
#include "multiplayer/UIMP_ModesGame.h"
#include "platform/log.h"

bool MultiplayerLinks::HubExists() { return UI_Garage_controller::instance != nullptr; }

bool MultiplayerLinks::ConsumeMultiplayerFuel() {
  return UI_Garage_controller::instance ? UI_Garage_controller::instance->ConsumFuel() : true;
}

void MultiplayerLinks::ViewDisconnect() {
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->ViewDisconnect();
}

std::string MultiplayerLinks::FriendCode() { return UIMP_ModesGame::FriendCode(); }

void MultiplayerLinks::ShowRoomFull() {
  UIMP_ModesGame* panel = UIMP_ModesGame::instance;
  if (panel == nullptr) {
    Log::Debug("MultiplayerLinks: no room-choice panel; room full");
    return;
  }
  if (panel->go_Connecting) panel->go_Connecting->SetActive(false);
  if (panel->go_RoomFull) panel->go_RoomFull->SetActive(true);
}

void MultiplayerLinks::ShowRaceDisconnectAlert() {
  if (MP_UI::instance) MP_UI::instance->ShowDisconnectAlert();
}

std::string MultiplayerLinks::NickName() { return PlayerInfo::username; }
