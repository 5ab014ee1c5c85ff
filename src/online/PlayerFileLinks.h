#pragma once
// What the player-file road hands to the league: the rival's and the own
// replay document, the sides that have no (usable) file, and a finished
// upload during a level. The league's wait flags and its checks come with the
// league's replay road; until then these hooks keep the documents on the
// league service and log the rest.

#include <nlohmann/json.hpp>

namespace PlayerFileLinks {

// A side's document arrived (the league then checks what it can load next).
void RivalReplayLoaded(const nlohmann::ordered_json& document);
void OwnReplayLoaded(const nlohmann::ordered_json& document);
// A side has no file, or none that could be read: the rival's missing file
// leads on to the own one; the own missing file lets the run start.
void RivalReplayMissing();
void OwnReplayMissing();
// An upload was finalized while a level scene runs.
void ReplaySaved();
// A level scene (a run) is running.
bool InLevelScene();

}  // namespace PlayerFileLinks
