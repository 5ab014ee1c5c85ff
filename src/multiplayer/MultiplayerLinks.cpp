/*
 * Forwards requests to the garage hub, the room-choice panel and the stored player data through
 * static functions. The targets are reached through their own static members, looked up afresh on
 * every call, so the caller keeps no pointer to a hub or panel that may go away between scenes.
 */
#include "multiplayer/MultiplayerLinks.h"

#include "core/PlayerInfo.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/UIMP_ModesGame.h"
#include "platform/log.h"

// Reads the hub's current instance and caches nothing, so ask again after a scene change.
bool MultiplayerLinks::HubExists() { return UI_Garage_controller::instance != nullptr; }

bool MultiplayerLinks::ConsumeMultiplayerFuel() {
  Log::Debug("MultiplayerLinks: the hub's multiplayer fuel spending is not built; the race is free");
  return true;
}

void MultiplayerLinks::ViewDisconnect() { Log::Debug("MultiplayerLinks: the hub's disconnect alert is not built"); }

std::string MultiplayerLinks::FriendCode() { return UIMP_ModesGame::FriendCode(); }

// Swaps two views of the panel. Each is checked on its own, so a panel with only one of them
// assigned still gets that half of the swap.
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
  Log::Debug("MultiplayerLinks: the race screen's disconnect alert is not built");
}

// Returns the name held in PlayerInfo, without asking the backend account.
std::string MultiplayerLinks::NickName() { return PlayerInfo::username; }

void MultiplayerLinks::OpenRaceWindow(const std::string& window) {
  Log::Debug("MultiplayerLinks: the race screen is not built; window {}", window);
}
void MultiplayerLinks::ViewTimer(int) {}
void MultiplayerLinks::ViewTimerRespawn(int) {}
void MultiplayerLinks::ShowDrivers(bool) {}
void MultiplayerLinks::DisableWaitState() {}
void MultiplayerLinks::ShowResult(bool isWin) {
  Log::Debug("MultiplayerLinks: the race result is not built; {}", isWin ? "won" : "lost");
}
void MultiplayerLinks::ShowTime(const std::string&, bool) {}
void MultiplayerLinks::RaceCarEvent(int code, int viewId, const std::string& detail) {
  Log::Debug("MultiplayerLinks: race car event {} for view {} ({}) is not built", code, viewId, detail);
}
void MultiplayerLinks::ApplyEnemySetup(const std::string&) {
  Log::Debug("MultiplayerLinks: the networked car's set-up is not built");
}
void MultiplayerLinks::SetupDriver(const std::vector<std::string>&, bool mine) {
  Log::Debug("MultiplayerLinks: driver figures are not built ({} side)", mine ? "own" : "opponent");
}
