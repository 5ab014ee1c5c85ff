/*
 * Passes player-file events to the league and level singletons, looked up afresh on each call.
 * Without a league an arrived document is dropped with a debug line; a finished upload is only
 * logged.
 */
#include "online/PlayerFileLinks.h"

#include "multiplayer/LeagueController.h"
#include "platform/log.h"
#include "run/LevelController.h"

void PlayerFileLinks::ReplayFileArrived(const std::string& playerId,
                                        const std::optional<nlohmann::ordered_json>& document) {
  if (LeagueController* league = LeagueController::instance) {
    league->ReceiveReplayFile(playerId, document);
  } else {
    Log::Debug("PlayerFileLinks: no league to take the replays of {}", playerId);
  }
}

void PlayerFileLinks::ReplaySaved() { Log::Debug("PlayerFileLinks: the run's replays are saved"); }

bool PlayerFileLinks::InLevelScene() { return LevelController::instance != nullptr; }
