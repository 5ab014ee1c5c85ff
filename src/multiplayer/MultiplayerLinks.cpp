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

void MultiplayerLinks::SpawnRaceCar() { Log::Debug("MultiplayerLinks: race car spawning is not built"); }
void MultiplayerLinks::AddBot() { Log::Debug("MultiplayerLinks: the bot opponent is not built"); }
void MultiplayerLinks::CarsToGame() { Log::Debug("MultiplayerLinks: the race cars are not built"); }
void MultiplayerLinks::DistancesToFinish(float& mine, float& theirs) { mine = theirs = -1; }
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
void MultiplayerLinks::Explode(GameObject*, const std::string& mine, bool) {
  Log::Debug("MultiplayerLinks: explosions and mines are not built ({})", mine);
}
