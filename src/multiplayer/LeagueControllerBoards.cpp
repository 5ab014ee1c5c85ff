// The league's side of the leaderboards: the board around the player, the top
// lists of the league window and their cache, the rival and the two replay
// files, and the check before a rated run from the league window.

#include "multiplayer/LeagueController.h"

#include "career/LocationsController.h"
#include "core/CheckInternet.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/UI_League.h"
#include "online/PlayfabFileController.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "run/GhostView.h"
#include "run/UI_Controller.h"

#include <algorithm>

namespace {

// A missing connection checker counts as offline, so the league button stays hidden and no rated
// run starts without one.
bool Online() { return CheckInternet::instance != nullptr && CheckInternet::instance->IsVerifiedNow(); }

// Entries keep the order the service gave, which the choice of the rival relies on, and names pass
// through PlainName here, so a board built from an answer holds cleaned text.
LeagueController::Board ToBoard(const LeaderboardResult& result) {
  LeagueController::Board board;
  board.version = result.version;
  board.nextReset = result.nextReset;
  for (const LeaderboardEntry& e : result.entries) {
    board.entries.push_back({e.playerId, LeagueController::PlainName(e.displayName), e.position, e.value});
  }
  return board;
}

}  // namespace

std::string LeagueController::PlainName(const std::string& name) { return GhostView::PlainName(name); }

void LeagueController::RefreshBoard(bool bypassCache) { GetMyLeaderboard(bypassCache); }

// Finds the player's league and asks for the board around them. The replacement function takes
// allowCache, the opposite of bypassCache, hence the negation. Without bypassCache a cached top
// list of the league answers instead, and then no around-player request goes out and the rival
// stays as it was.
void LeagueController::GetMyLeaderboard(bool bypassCache) {
  if (getMyLeaderboard) {
    getMyLeaderboard(!bypassCache);
    return;
  }
  const auto name = GetMyLeagueName();
  myLeague = name ? GetLeagueInfo(*name) : std::nullopt;
  if (myLeague) GetInfoLeaderboard(myLeague->name, 0, 1, true, bypassCache);
  UpdateLeagueButton();
}

// The button needs a known league, a verified connection and the league location finished; a
// location without a progress record counts as unfinished. Without a locations controller the
// first two conditions decide alone.
void LeagueController::UpdateLeagueButton() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr || !hub->btnLeague) return;
  bool shown = myLeague.has_value() && Online();
  LocationsController* locations = LocationsController::instance;
  if (shown && locations != nullptr) {
    const auto progress = locations->GetLocationProgress(hub->location_Leagues);
    shown = progress != nullptr && progress->isFinished;
  }
  UI_Garage_controller::SetShown(hub->btnLeague, shown);
  if (!shown || locations == nullptr || ProgressStore::GetBool("isUnlockLeagueTutorial", false)) return;
  // The tutorial button appears only in the span where everything up to location_Leagues is
  // finished but not yet everything up to location_Leagues_Tutorial. The flag is saved before the
  // button is shown, so it is offered once.
  if (!locations->IsFinishedAllLocationTo(hub->location_Leagues) ||
      locations->IsFinishedAllLocationTo(hub->location_Leagues_Tutorial))
    return;
  ProgressStore::SetBool("isUnlockLeagueTutorial", true);
  ProgressStore::Save();
  UI_Garage_controller::SetShown(hub->btnLeagueTutorial, true);
}

void LeagueController::GetInfoLeaderboard(const std::string& leagueName, int start, int count, bool aroundPlayer,
                                          bool bypassCache) {
  // A tab naming no league of the table asks for the entry league.
  std::string name = leagueName.size() <= 2 || !GetLeagueInfo(leagueName) ? "Bronze" : leagueName;
  // Looked up again because the fallback itself can be absent: with an empty league table even
  // "Bronze" finds nothing.
  const auto league = GetLeagueInfo(name);
  if (!league) {
    Log::Error("LeagueController: the league table has no {}; no board asked", name);
    return;
  }
  getInfoLeaderboardName = name;
  // The cache holds top lists only and is consulted before aroundPlayer is looked at, so a caller
  // that needs a real around-player board must pass bypassCache.
  if (!bypassCache) {
    for (const auto& [cached, topList] : leaguesInfoAll) {
      if (cached.name != name) continue;
      ViewResult(cached, topList);
      return;
    }
  }
  if (aroundPlayer) {
    if (isWaitForGetLeagueInfoAround) {
      Log::Debug("GetInfoLeaderboard: an around-player board is still awaited; {} dropped", name);
      // A fresh board asked after a save must not be lost: it goes out after the answer.
      if (bypassCache) isPendingBypassRefresh = true;
      return;
    }
    RequestAround(name, std::nullopt, false);
    return;
  }
  // Unlike a fresh around-player board, a dropped top list is not remembered and must be asked for
  // again.
  if (isWaitForGetLeagueInfo) {
    Log::Debug("GetInfoLeaderboard: a top list is still awaited; {} dropped", name);
    return;
  }
  // Set before the call so that an answer, however early it comes, finds the flag set and clears
  // it.
  isWaitForGetLeagueInfo = true;
  // The callbacks copy the name and look up instance when the answer comes, so a controller
  // destroyed in between is not touched.
  Backend::Get().GetLeaderboard(
      name, start, count, std::nullopt,
      [name](const LeaderboardResult& result) {
        if (instance != nullptr) instance->GetInfoLeaderboardResult(name, ToBoard(result));
      },
      [name](const ServiceError& error) {
        if (instance != nullptr) instance->onError(name, false, error.message + " " + error.details);
      });
}

// Current and previous season requests share one wait flag, so callers have to keep to one at a
// time. previousSeason only chooses which method gets the answer; an error goes to onError either
// way.
void LeagueController::RequestAround(const std::string& leagueName, std::optional<int> version, bool previousSeason) {
  isWaitForGetLeagueInfoAround = true;
  Backend::Get().GetLeaderboardAroundPlayer(
      leagueName, 0, version,
      [leagueName, previousSeason](const LeaderboardResult& result) {
        if (instance == nullptr) return;
        if (previousSeason) {
          instance->GetInfoLeaderboardAroundPlayerResult_Prev(leagueName, ToBoard(result));
        } else {
          instance->GetInfoLeaderboardAroundPlayerResult(leagueName, ToBoard(result));
        }
      },
      [leagueName](const ServiceError& error) {
        if (instance != nullptr) instance->onError(leagueName, true, error.message + " " + error.details);
      });
}

// The wait flag must be cleared on failure too, or later requests of that kind would be dropped as
// duplicates. A failed around-player request also ends the search through the previous season's
// leagues.
void LeagueController::onError(const std::string& leagueName, bool aroundPlayer, const std::string& report) {
  Log::Error("GetLeaderboard ERROR legueName: {}", leagueName);
  Log::Error("GetLeaderboard ERROR: {}", report);
  if (aroundPlayer) {
    isWaitForGetLeagueInfoAround = false;
    prevSearch.clear();
  } else {
    isWaitForGetLeagueInfo = false;
  }
  if (aroundPlayer && isPendingBypassRefresh) {
    isPendingBypassRefresh = false;
    RefreshBoard(true);
  }
}

// Shows a top list once no board request is out. A list that arrives first is already stored by
// GetInfoLeaderboardResult, and the around-player answer calls this again with it.
void LeagueController::ViewResult(const League& league, const Board& topList) {
  if (isWaitForGetLeagueInfo || isWaitForGetLeagueInfoAround) return;
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (isWaitForViewNewLeague && hub != nullptr) hub->CheckNewLeague();
  UI_League* window = UI_League::instance;
  const bool windowHidden = window != nullptr && !window->gameObject->ActiveInHierarchy();
  // With the hub loaded and the window hidden, nothing is drawn unless someone waits for the
  // window. Without a hub the method goes on, so the result screen can still be filled.
  if (!isWaitForViewWindowLeague && hub != nullptr && windowHidden) return;
  isWaitForViewWindowLeague = false;
  if (window != nullptr) window->UpdateWindow(league, topList);
  if (UI_Controller::instance != nullptr) UpdateUIController();
  // The window's play control may be waiting for exactly this.
  CheckPlay();
}

void LeagueController::GetInfoLeaderboardResult(const std::string& leagueName, const Board& topList) {
  isWaitForGetLeagueInfo = false;
  const auto league = GetLeagueInfo(leagueName);
  if (!league) {
    Log::Warning("LeagueController: a top list of the unknown league {} dropped", leagueName);
    return;
  }
  // The player's own league is kept twice, here and in the cache below; DropCachedTopList has to
  // clear both.
  if (myLeague && myLeague->name == league->name) myLeagueInfo = topList;
  auto cached = std::find_if(leaguesInfoAll.begin(), leaguesInfoAll.end(),
                             [&](const auto& pair) { return pair.first.name == league->name; });
  if (cached != leaguesInfoAll.end()) {
    cached->second = topList;
  } else {
    leaguesInfoAll.emplace_back(*league, topList);
  }
  ViewResult(*league, topList);
}

// Besides storing the board, this picks the rival and starts the chain of replay downloads: the
// rival's file first, then the player's own if it was not asked for yet. CheckPlay runs when the
// chain ends.
void LeagueController::GetInfoLeaderboardAroundPlayerResult(const std::string& leagueName, const Board& board) {
  isWaitForGetLeagueInfoAround = false;
  if (!GetLeagueInfo(leagueName)) {
    Log::Warning("LeagueController: a board of the unknown league {} dropped", leagueName);
    return;
  }
  myLeagueInfoAround = board;
  if (myLeagueInfo && myLeague) {
    ViewResult(*myLeague, *myLeagueInfo);
  } else if (myLeague && UI_League::instance != nullptr && UI_League::instance->gameObject->ActiveInHierarchy()) {
    // The open window lost its list to a reset (a season change, a rated run): it asks again.
    GetInfoLeaderboard(myLeague->name, 0, 10, false, false);
  }
  // The finish's reset emptied the top lists: the run's block is filled from this board.
  if (isRatedResultPending && UI_Controller::instance != nullptr) {
    UpdateUIController();
    isRatedResultPending = false;
  }
  // The old rival goes before a new one is picked, so a late file of a different earlier rival no
  // longer matches and is dropped by ReceiveReplayFile.
  replaysFileData = nullptr;
  playerInfoReplay.reset();
  playerAvatar.reset();
  const std::string me = MyPlayerId();
  if (isTest) {
    playerInfoReplay = Entry{testPlayerId, testDisplayName, 0, 0};
  } else {
    // The first other player with points wins, in board order. With A at 120, the player at 95 and
    // B at 40 the rival is A; if A had 0 points it would be B.
    for (const Entry& e : board.entries) {
      if (e.value > 0 && e.playerId != me) {
        playerInfoReplay = e;
        break;
      }
    }
  }
  if (playerInfoReplay) {
    Log::Debug("LeagueController: rival {}", playerInfoReplay->DisplayName);
    // Must be set before LoadPlayer: without a file service the answer comes back inside that
    // call, and ReceiveReplayFile accepts a rival's file only while this flag is set.
    isWaitForLoadReplay = true;
    LoadPlayer(playerInfoReplay->playerId);
  } else {
    Log::Debug("LeagueController: no rival on the board; the next rated run has no ghost");
    isWaitForLoadReplay = false;  // an earlier rival's file is no longer awaited
    if (!isOwnReplayAsked) LoadOwnReplays();
    CheckPlay();
  }
  CheckSeason(board.version);
  // The flag is tested again because a refresh sent while another around-player request is out
  // would only be dropped; it stays pending for that answer.
  if (isPendingBypassRefresh && !isWaitForGetLeagueInfoAround) {
    isPendingBypassRefresh = false;
    RefreshBoard(true);
  }
}

// Every road is expected to end in ReceiveReplayFile. With no service it is called at once with no
// document, so the waits still end.
void LeagueController::LoadPlayer(const std::string& playerId) {
  if (loadPlayer) {
    loadPlayer(playerId);
  } else if (PlayfabFileController::instance != nullptr) {
    PlayfabFileController::instance->LoadPlayer(playerId);
  } else {
    Log::Debug("LeagueController: no player-file service; {} has no replays", playerId);
    ReceiveReplayFile(playerId, std::nullopt);
  }
}

void LeagueController::LoadOwnReplays() {
  const std::string me = MyPlayerId();
  // Leaves isOwnReplayAsked false, which is how CheckLoadReplay learns that no request went out.
  if (me.empty()) return;
  isOwnReplayAsked = true;
  isWaitForLoadReplayMy = true;
  LoadPlayer(me);
}

void LeagueController::ReceiveReplayFile(const std::string& playerId,
                                         const std::optional<nlohmann::ordered_json>& document) {
  // The rival is tested first, so if the test rival is the player's own id, the first answer
  // serves as the rival's file and a later one as the player's own.
  const bool isRival = playerInfoReplay && playerId == playerInfoReplay->playerId && isWaitForLoadReplay;
  if (isRival) {
    replaysFileData = document && document->is_object() ? *document : nlohmann::ordered_json();
    Log::Debug("LeagueController: the rival's replays {}", document ? "arrived" : "are missing");
    CheckLoadReplay();
    return;
  }
  if (playerId.empty() || playerId != MyPlayerId()) {
    Log::Info("LeagueController: replays of {} that nobody waits for; dropped", playerId);
    return;
  }
  // A missing own file becomes an empty object, so levels can be added to it; a missing rival file
  // stays null instead.
  nlohmann::ordered_json stored = document && document->is_object() ? *document : nlohmann::ordered_json::object();
  if (isOwnReplayRead) {
    // A later download only adds what this run does not already hold.
    if (!replaysFileDataMy.is_object()) replaysFileDataMy = nlohmann::ordered_json::object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
      if (!replaysFileDataMy.contains(it.key())) replaysFileDataMy[it.key()] = it.value();
    }
  } else {
    // The stored file keeps its levels; what this run saved meanwhile goes last, newest.
    const bool held = heldOwnLevels.is_object() && !heldOwnLevels.empty();
    // The document keeps insertion order, and assigning to an existing key would leave it in its
    // old place. Erasing first moves it to the end: stored A, B with held A becomes B, A, with A
    // holding the new run.
    if (held) {
      for (auto it = heldOwnLevels.begin(); it != heldOwnLevels.end(); ++it) {
        stored.erase(it.key());
        stored[it.key()] = it.value();
      }
    }
    replaysFileDataMy = std::move(stored);
    heldOwnLevels = nullptr;
    isOwnReplayRead = true;
    // Uploaded only after the merge, since sending the held levels alone would replace the stored
    // file and lose its other levels.
    if (held) UploadOwnReplays();
  }
  isWaitForLoadReplayMy = false;
  CheckPlay();
}

// Second step of the replay chain, run once the rival's file has arrived or is known missing. The
// own file is either read already, not asked for yet, or still on its way.
void LeagueController::CheckLoadReplay() {
  isWaitForLoadReplay = false;
  if (isOwnReplayRead) {
    isWaitForLoadReplayMy = false;
    CheckPlay();
    return;
  }
  if (!isOwnReplayAsked) {
    LoadOwnReplays();
    if (!isOwnReplayAsked) CheckPlay();  // no own id: nothing to wait for
    return;
  }
  isWaitForLoadReplayMy = true;  // the own file is on its way
}

// Does nothing unless a play request is waiting and the connection is verified. The flags carry
// their names so the log can tell what holds the run up, for example "isWaitForLoadReplay,
// isWaitForLoadReplayMy".
bool LeagueController::CheckPlay() {
  if (!isWaitForPlayGame || !Online()) return false;
  std::string waits;
  const std::pair<bool, const char*> flags[] = {{isWaitForViewWindowLeague, "isWaitForViewWindowLeague"},
                                                {isWaitForGetLeagueInfo, "isWaitForGetLeagueInfo"},
                                                {isWaitForGetLeagueInfoAround, "isWaitForGetLeagueInfoAround"},
                                                {isWaitForViewNewLeague, "isWaitForViewNewLeague"},
                                                {isWaitForLoadReplay, "isWaitForLoadReplay"},
                                                {isWaitForLoadReplayMy, "isWaitForLoadReplayMy"}};
  for (const auto& [set, name] : flags) {
    if (set) waits += std::string(waits.empty() ? "" : ", ") + name;
  }
  if (!waits.empty()) {
    Log::Debug("CheckPlay: waits for {}", waits);
    return false;
  }
  isRatingGame = true;
  if (UI_League::instance != nullptr) UI_League::instance->OnReadyToPlay();
  return true;
}

// Clearing myLeagueInfo as well keeps the next around-player answer from showing the outdated
// list; with an open window that answer then asks for a new one.
void LeagueController::DropCachedTopList(const std::string& leagueName) {
  std::erase_if(leaguesInfoAll, [&](const auto& pair) { return pair.first.name == leagueName; });
  if (myLeague && myLeague->name == leagueName) myLeagueInfo.reset();
}
