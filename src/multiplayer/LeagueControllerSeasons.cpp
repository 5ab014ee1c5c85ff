// Seasons: every board answer carries the season; a newer one pays the place
// reached in the season before, shows the season-end popup and restarts the
// player at the entry league's first point.

#include "multiplayer/LeagueController.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/log.h"

#include <algorithm>

namespace {

void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

}  // namespace

void LeagueController::CheckSeason(int version) {
  if (myLeagueSeason < -1) myLeagueSeason = -1;
  if (myLeagueSeason == -1) {
    myLeagueSeason = version;
    ProgressStore::SetInt("myLeagueSeason", version);
    ProgressStore::Save();
    PushSave();
    return;
  }
  if (myLeagueSeason < version) GetLeaderboardPrev(version - 1);
}

void LeagueController::GetLeaderboardPrev(int version) {
  Log::Debug("GetLeaderboardPrev");
  if (isWaitForGetLeagueInfoAround) {
    Log::Debug("GetLeaderboardPrev: an around-player board is still awaited; dropped");
    return;
  }
  // The player's entry is looked for in the remembered league first, then in the
  // others: after a restart the points may already stand re-seeded in the entry league.
  prevVersion = version;
  prevSearch.clear();
  if (myLeague) prevSearch.push_back(myLeague->name);
  for (const std::string& name : leagueNames) {
    if (std::find(prevSearch.begin(), prevSearch.end(), name) == prevSearch.end()) prevSearch.push_back(name);
  }
  if (prevSearch.empty()) return;
  AskPrevious(0);
}

void LeagueController::AskPrevious(size_t index) {
  prevSearchIndex = index;
  RequestAround(prevSearch[index], prevVersion, true);
}

void LeagueController::GetInfoLeaderboardAroundPlayerResult_Prev(const std::string& leagueName, const Board& board) {
  const std::string me = MyPlayerId();
  myPlaceForPrevSeason = -1;
  for (const Entry& e : board.entries) {
    if (!me.empty() && e.playerId == me) myPlaceForPrevSeason = e.position;
  }
  Log::Debug("GetInfoLeaderboardAroundPlayerResult_Prev myPlace: {}", myPlaceForPrevSeason);
  if (myPlaceForPrevSeason < 0 && prevSearchIndex + 1 < prevSearch.size()) {
    AskPrevious(prevSearchIndex + 1);
    return;
  }
  // Found: that league's rows pay. Found nowhere: place 0 of the remembered league.
  const std::string paid = myPlaceForPrevSeason >= 0 ? leagueName : (prevSearch.empty() ? leagueName : prevSearch[0]);
  prevSearch.clear();
  const auto league = GetLeagueInfo(paid);
  rewardLeagueName = paid;
  // The new season is stored before the grant and committed with it: a crash in
  // between can neither pay twice nor lose the reward.
  myLeagueSeason = board.version + 1;
  ProgressStore::SetInt("myLeagueSeason", myLeagueSeason);
  if (league) {
    league->SaveRewardForPlace(myPlaceForPrevSeason + 1);
  } else {
    Log::Error("LeagueController: no league {} to pay the season from", paid);
  }
  ProgressStore::Save();
  PushSave();
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    hub->OpenLeagueReward();
  } else {
    // No hub in a level scene: the popup waits for the hub's next start.
    isRewardPopupPending = true;
  }
  Invoke("ResetLeagueStat", 1.0f);
}

void LeagueController::ResetLeagueStat() {
  myLeague = GetLeagueInfo("Bronze");
  statForUpd.clear();
  stat.clear();
  for (const std::string& name : leagueNames) {
    const int value = name == "Bronze" ? 1 : 0;
    statForUpd.push_back({name, value});
    stat.push_back({name, value});
  }
  isWaitForGetLeagueInfo = false;
  isWaitForGetLeagueInfoAround = false;
  isPendingBypassRefresh = false;
  SaveLeagueData(true);
}

std::optional<League> LeagueController::RewardLeague() const {
  if (!rewardLeagueName.empty()) return GetLeagueInfo(rewardLeagueName);
  return myLeague;
}
