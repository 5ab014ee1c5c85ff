#include "multiplayer/MultiplayerLinks.h"

#include "core/PlayerInfo.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"

bool MultiplayerLinks::HubExists() { return UI_Garage_controller::instance != nullptr; }

bool MultiplayerLinks::ConsumeMultiplayerFuel() {
  Log::Debug("MultiplayerLinks: the hub's multiplayer fuel spending is not built; the race is free");
  return true;
}

void MultiplayerLinks::ViewDisconnect() { Log::Debug("MultiplayerLinks: the hub's disconnect alert is not built"); }

std::string MultiplayerLinks::FriendCode() { return ""; }

void MultiplayerLinks::ShowRoomFull() { Log::Debug("MultiplayerLinks: the room-choice panel is not built; room full"); }

void MultiplayerLinks::ShowRaceDisconnectAlert() {
  Log::Debug("MultiplayerLinks: the race screen's disconnect alert is not built");
}

std::string MultiplayerLinks::NickName() { return PlayerInfo::username; }
