#include "online/PlayerFileLinks.h"

#include "multiplayer/LeagueController.h"
#include "platform/log.h"
#include "run/LevelController.h"

void PlayerFileLinks::RivalReplayLoaded(const nlohmann::ordered_json& document) {
  if (LeagueController* league = LeagueController::instance) league->replaysFileData = document;
  Log::Debug("PlayerFileLinks: the rival's replays arrived; the league's next load is not built yet");
}

void PlayerFileLinks::OwnReplayLoaded(const nlohmann::ordered_json& document) {
  if (LeagueController* league = LeagueController::instance) league->replaysFileDataMy = document;
  Log::Debug("PlayerFileLinks: the own replays arrived; the league's next load is not built yet");
}

void PlayerFileLinks::RivalReplayMissing() {
  if (LeagueController* league = LeagueController::instance) league->replaysFileData = nullptr;
  Log::Debug("PlayerFileLinks: the rival has no replays; the own ones come next once the league loads them");
}

void PlayerFileLinks::OwnReplayMissing() {
  if (LeagueController* league = LeagueController::instance) league->replaysFileDataMy = nullptr;
  Log::Debug("PlayerFileLinks: no own replays; the league's run check is not built yet");
}

void PlayerFileLinks::ReplaySaved() { Log::Debug("PlayerFileLinks: the run's replays are saved"); }

bool PlayerFileLinks::InLevelScene() { return LevelController::instance != nullptr; }
