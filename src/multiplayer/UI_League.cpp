/*
 * Shows league boards that LeagueController is asked for and keeps a countdown to the season's
 * reset. Opening the window or picking a league only sends requests; UpdateWindow then stores a
 * league with its board, and Setup redraws everything from those stored copies. The page buttons
 * call Setup again without a new request. Tick reads the same stored board each second and asks
 * for fresh data once its time has run out.
 */
#include "multiplayer/UI_League.h"

#include "core/CheckInternet.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/UI_LeagueItem.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

#include <cmath>

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

// Registering in the constructor makes the window reachable through instance before its first
// OnEnable.
UI_League::UI_League() {
  instance = this;
}

UI_League::~UI_League() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_League::Describe(FieldVisitor& f) {
  f("alert_Loading", alert_Loading);
  f("go_Players", go_Players);
  f("go_Rewards", go_Rewards);
  f("playerRowTemplate", playerRowTemplate);
  f("rewardRowTemplate", rewardRowTemplate);
  f("tr_PlayersParent", tr_PlayersParent);
  f("tr_RewardsParent", tr_RewardsParent);
  f("txt_Timer", txt_Timer);
  f("stateBtn_Bronze_0", stateBtn_Bronze_0);
  f("stateBtn_Bronze_1", stateBtn_Bronze_1);
  f("stateBtn_Silver_0", stateBtn_Silver_0);
  f("stateBtn_Silver_1", stateBtn_Silver_1);
  f("stateBtn_Gold_0", stateBtn_Gold_0);
  f("stateBtn_Gold_1", stateBtn_Gold_1);
  f("stateBtn_Platinum_0", stateBtn_Platinum_0);
  f("stateBtn_Platinum_1", stateBtn_Platinum_1);
  f("stateBtn_Top", stateBtn_Top);
  f("stateBtn_Reward", stateBtn_Reward);
  f("my_Icon", my_Icon);
  f("my_Pos", my_Pos);
  f("my_Name", my_Name);
  f("my_Stat", my_Stat);
  f("txt_Season", txt_Season);
}

void UI_League::OnEnable() { OpenWindow(); }

// Needs a connection, a sign-in and a league controller together. If one is missing, the hub's
// main panels and its sign-in prompt come up, isNeedLoginForLeague is left set on the hub, and
// this window switches itself off again.
void UI_League::OpenWindow() {
  LeagueController* controller = LeagueController::instance;
  const bool online = CheckInternet::instance != nullptr && CheckInternet::instance->internet();
  const bool login = PlayfabController::instance != nullptr && PlayfabController::instance->isLogin;
  if (online && login && controller != nullptr) {
    SetShown(alert_Loading, true);
    // Raised before the request goes out, so that even an answer delivered inside the call would
    // find it set.
    controller->isWaitForViewWindowLeague = true;
    controller->GetMyLeaderboard(false);
    // The first ask: the top ten of the player's own league.
    if (controller->myLeague) controller->GetInfoLeaderboard(controller->myLeague->name, 0, 10, false, false);
    return;
  }
  Log::Error("UI_League: the league needs the internet and a sign-in (internet {}, login {})", online, login);
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    UI_Garage_controller::SetShown(hub->winMain, true);
    UI_Garage_controller::SetShown(hub->winHead, true);
    hub->isNeedLoginForLeague = true;
    UI_Garage_controller::SetShown(hub->winNeedLoginGPS, true);
  }
  gameObject->SetActive(false);
}

// Both arguments are copied into members, so later page switches and the countdown don't depend on
// the caller's objects. Clearing isExpiryAsked re-arms the refresh in Tick for the new board.
void UI_League::UpdateWindow(const League& shownLeague, const LeagueController::Board& topList) {
  league = shownLeague;
  leagueInfo = topList;
  isExpiryAsked = false;
  Setup();
  SetShown(alert_Loading, false);
}

// Rebuilds the window from scratch: old rows are destroyed first, then the chosen page is filled
// from league and leagueInfo. Before the first UpdateWindow both are empty, so the function stops
// after the page switch; everything below the check relies on them being set.
void UI_League::Setup() {
  SetShown(go_Players, isViewPlayers);
  SetShown(go_Rewards, !isViewPlayers);
  for (const Ref<GameObject>& row : items) {
    if (row) Object::DestroyImmediate(row.Get());
  }
  items.clear();
  if (!league || !leagueInfo) {
    Log::Debug("UI_League: no league shown yet; only the page changes");
    return;
  }
  // Makes one row under the given parent and records it in items, which is how the next Setup
  // finds and destroys it. An object without a UI_LeagueItem is destroyed at once and null is
  // returned; the callers then stop filling, since the same template would fail for every further
  // row.
  const auto addRow = [&](const std::string& templateName, const Ref<Transform>& parent) -> UI_LeagueItem* {
    const Vector3 origin = Vector3::Zero();
    GameObject* made = ContentLoader::InstantiateTemplate(templateName, &origin, nullptr, parent.Get());
    UI_LeagueItem* row = made != nullptr ? made->GetComponent<UI_LeagueItem>() : nullptr;
    if (row == nullptr) {
      Log::Error("UI_League: the row template \"{}\" has no UI_LeagueItem", templateName);
      if (made != nullptr) Object::DestroyImmediate(made);
      return nullptr;
    }
    made->name = "Row_" + std::to_string(items.size());
    made->transform->SetLocalScale(Vector3::One());
    made->transform->SetLocalPosition(Vector3::Zero());
    items.emplace_back(made);
    return row;
  };
  if (isViewPlayers) {
    for (const LeagueController::Entry& entry : leagueInfo->entries) {
      // Entries without a positive score get no row, so the list can be shorter than the board.
      if (entry.value <= 0) continue;
      UI_LeagueItem* row = addRow(playerRowTemplate, tr_PlayersParent);
      if (row == nullptr) break;
      row->Setup(entry);
    }
  } else {
    for (const LeagueReward& reward : league->rewards) {
      UI_LeagueItem* row = addRow(rewardRowTemplate, tr_RewardsParent);
      if (row == nullptr) break;
      row->Setup(&reward);
    }
  }
  LeagueController* controller = LeagueController::instance;
  // Stays empty without a controller or a known league; the icon is then left as it was and no tab
  // is marked as the player's own.
  const std::optional<League> mine = controller != nullptr ? controller->myLeague : std::nullopt;
  if (my_Icon && mine) my_Icon->sprite = mine->icon;
  if (PlayfabController::instance != nullptr) SetText(my_Name, LeagueController::PlainName(PlayfabController::instance->displayName));
  if (controller != nullptr && controller->myLeagueInfoAround) {
    const std::string me = controller->MyPlayerId();
    for (const LeagueController::Entry& e : controller->myLeagueInfoAround->entries) {
      // An empty own id must match nobody, otherwise an entry that also lacks an id would pass for
      // the player. Positions count from zero, so position 0 is shown as "1".
      if (me.empty() || e.playerId != me) continue;
      SetText(my_Pos, std::to_string(e.position + 1));
      SetText(my_Stat, std::to_string(e.value));
    }
  }
  const std::pair<const char*, std::pair<Ref<GameObject>*, Ref<GameObject>*>> tabs[] = {
      {"Bronze", {&stateBtn_Bronze_0, &stateBtn_Bronze_1}},
      {"Silver", {&stateBtn_Silver_0, &stateBtn_Silver_1}},
      {"Gold", {&stateBtn_Gold_0, &stateBtn_Gold_1}},
      {"Platinum", {&stateBtn_Platinum_0, &stateBtn_Platinum_1}}};
  // The first object of a pair marks the league on show, the second the player's own. A Silver
  // player looking at Gold gets stateBtn_Gold_0 and stateBtn_Silver_1; looking at Silver lights
  // both Silver objects.
  for (const auto& [name, pair] : tabs) {
    SetShown(*pair.first, league->name == name);
    SetShown(*pair.second, mine && mine->name == name);
  }
  SetShown(stateBtn_Top, isViewPlayers);
  SetShown(stateBtn_Reward, !isViewPlayers);
  SetText(txt_Season, std::to_string(SeasonNumber(leagueInfo->version)));
}

// The stored league and board stay in place during the request, so the countdown keeps running on
// the old ones until UpdateWindow replaces them.
void UI_League::Click_League(const std::string& name) {
  SetShown(alert_Loading, true);
  if (LeagueController* controller = LeagueController::instance) controller->GetInfoLeaderboard(name, 0, 10, false, false);
}

void UI_League::Click_TopPlayers() {
  isViewPlayers = true;
  Setup();
}

void UI_League::Click_Rewards() {
  isViewPlayers = false;
  Setup();
}

void UI_League::Click_Play() {
  LeagueController* controller = LeagueController::instance;
  if (controller == nullptr) return;
  SetShown(alert_Loading, true);
  // Set before CheckPlay because OnReadyToPlay clears it; if the check finished within the call,
  // setting it afterwards would leave the wait raised.
  controller->isWaitForPlayGame = true;
  controller->CheckPlay();
}

// The window closes only when the hub is there to show its areas panel, so the player isn't left
// with neither.
void UI_League::OnReadyToPlay() {
  SetShown(alert_Loading, false);
  if (LeagueController* controller = LeagueController::instance) controller->isWaitForPlayGame = false;
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    UI_Garage_controller::SetShown(hub->win_Areas, true);
    gameObject->SetActive(false);
  }
}

// Versions up to 20 all give season 1; version 25 gives 6.
int UI_League::SeasonNumber(int version) { return std::max(1, version - 19); }

// Splits the seconds by remainders: 93784 becomes 1 day, 2 hours, 3 minutes and 4 seconds. A
// negative input counts as zero.
std::string UI_League::TimeText(int64_t seconds) {
  const int64_t s = std::max<int64_t>(0, seconds);
  return TimerText::Join({s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60});
}

std::optional<int64_t> UI_League::SecondsTo(int64_t resetUtc) {
  GameClock* clock = GameClock::instance;
  if (clock == nullptr || !clock->isInitialized) return std::nullopt;
  // The game clock runs on local wall time; the reset is UTC.
  const int64_t offset = std::llround(DeviceLocalUnixTime() - DeviceClock::UnixTime());
  // In a zone three hours ahead the offset is 10800, so a clock reading of 1010800 is 1000000 in
  // UTC, and a reset at 1003600 is 3600 seconds away. Rounding the offset absorbs the fraction of
  // a second between the two clock readings.
  return resetUtc - (clock->NowUnix() - offset);
}

void UI_League::Update() { Tick(Time::deltaTime); }

void UI_League::Tick(float deltaTime) {
  if (!leagueInfo) {
    SetText(txt_Timer, "");
    return;
  }
  timer += deltaTime;
  if (timer < 1) return;
  // The excess over one second is dropped, but no error builds up in the display because the time
  // left is worked out anew from the clock on each step.
  timer = 0;
  const std::optional<int64_t> left = leagueInfo->nextReset ? SecondsTo(*leagueInfo->nextReset) : std::nullopt;
  if (!left) {
    SetText(txt_Timer, "");
    return;
  }
  timeSpan = *left;
  SetText(txt_Timer, TimeText(timeSpan));
  if (timeSpan > 0 || isExpiryAsked) return;
  // The season ran out: its cached list is stale, so the boards are asked afresh, once.
  isExpiryAsked = true;
  LeagueController* controller = LeagueController::instance;
  if (controller == nullptr || !league) return;
  // The cached list is dropped before the requests, or they could still find the old one.
  controller->DropCachedTopList(league->name);
  controller->GetMyLeaderboard(true);
  controller->GetInfoLeaderboard(league->name, 0, 10, false, true);
}

DUSTLINE_COMPONENT(UI_League)
DUSTLINE_METHOD(UI_League, Click_League)
DUSTLINE_METHOD(UI_League, Click_TopPlayers)
DUSTLINE_METHOD(UI_League, Click_Rewards)
DUSTLINE_METHOD(UI_League, Click_Play)
