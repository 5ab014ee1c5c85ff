#include "online/PlayfabFileController.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "multiplayer/LeagueController.h"
#include "platform/log.h"

void PlayfabFileController::getPlayerCombinedInfoResult(const CombinedInfo& info) {
  const auto mp = info.userData.find("mp");
  if (mp != info.userData.end() && !mp->second.value.empty()) {
    PlayerInfo::LoadAvatarsOtherPlayer(mp->second.value);
    return;
  }
  Log::Info("PlayfabFileController: the rival has no mp data, a random avatar");
  if (LeagueController::instance && AllData::Instance) {
    LeagueController::instance->playerAvatar = AllData::Instance->GetAvatarRandom();
  }
}

void PlayfabFileController::getUserDataResult(const UserDataMap& data) {
  const auto mp = data.find("mp");
  if (mp == data.end()) {
    Log::Info("PlayfabFileController: the rival's user data hold no mp");
    return;
  }
  PlayerInfo::LoadAvatarsOtherPlayer(mp->second.value);
}
