#pragma once
// What the player-file road hands to the league: a player's replay document, or
// none (no file, an error, or a file that does not decode), and a finished
// upload during a level.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace PlayerFileLinks {

void ReplayFileArrived(const std::string& playerId, const std::optional<nlohmann::ordered_json>& document);
// An upload was finalized while a level scene runs.
void ReplaySaved();
// A level scene (a run) is running.
bool InLevelScene();

}  // namespace PlayerFileLinks
