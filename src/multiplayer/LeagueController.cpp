/*
 * Keeps the player's league points, moves them between leagues after rated runs, and stores the
 * ghost replays of those runs. Leagues load from a JSON list; checkData turns the backend's
 * statistics into `stat`, one entry per league in the same order, where a non-zero value marks the
 * player's league. CalculateRating leads through changePlayerStat to SaveLeagueData, and a
 * successful save starts a timer whose end refreshes the board. Replays take a separate path, held
 * until the player's stored file has been read. Scene loads clear the per-run state.
 */
#include "multiplayer/LeagueController.h"

#include "core/AllData.h"
#include "core/AvatarData.h"
#include "multiplayer/LeagueReplayDocument.h"
#include "online/PlayfabController.h"
#include "platform/backend.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/local_file.h"
#include "platform/ui.h"
#include "garage/UI_Garage_controller.h"
#include "run/UI_Controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>


namespace {

// Names must match exactly. An unknown one leaves the item's currency unset, and LeagueReward then
// logs it and grants nothing.
std::optional<Currency> CurrencyNamed(const std::string& name) {
  static const std::pair<const char*, Currency> names[] = {
      {"Money", Currency::Money},         {"Gold", Currency::Gold},
      {"Fuel", Currency::Fuel},           {"ExpSingle", Currency::ExpSingle},
      {"MoneySingle", Currency::MoneySingle}, {"FuelSingle", Currency::FuelSingle}};
  for (const auto& [text, currency] : names) {
    if (name == text) return currency;
  }
  return std::nullopt;
}

// A fraction such as 2.5 or a number in quotes counts as not whole and gives the fallback.
int WholeOr(const nlohmann::json& value, const char* key, int fallback) {
  const auto it = value.find(key);
  return it != value.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// The season-end rows of one league record, in the crates' reward-item form; a
// malformed row or item is logged and left out.
std::vector<LeagueReward> ReadRewardRows(const nlohmann::json& record, const std::string& league) {
  std::vector<LeagueReward> rows;
  const auto list = record.find("rewards");
  if (list == record.end()) return rows;
  if (!list->is_array()) {
    Log::Error("LeagueController: the rewards of {} are not a list", league);
    return rows;
  }
  for (const auto& row : *list) {
    const auto places = row.is_object() ? row.find("rangePlaces") : row.end();
    // The order of the tests matters: size and elements are looked at only once the value is known
    // to be an array.
    if (!row.is_object() || places == row.end() || !places->is_array() || places->size() != 2 ||
        !(*places)[0].is_number_integer() || !(*places)[1].is_number_integer()) {
      Log::Error("LeagueController: a reward row of {} has no places [from, to]; left out", league);
      continue;
    }
    LeagueReward reward;
    reward.from = (*places)[0].get<int>();
    reward.to = (*places)[1].get<int>();
    const auto items = row.find("rewards");
    if (items != row.end() && items->is_array()) {
      for (const auto& form : *items) {
        if (!form.is_object()) continue;
        LeagueRewardItem item;
        item.rewardNum = WholeOr(form, "num", 0);
        const auto craft = form.find("craft");
        if (craft != form.end() && craft->is_object()) {
          item.rewardData = craft->value("name", "");
          item.icon = craft->value("icon", "");
          if (craft->value("kind", "") == "Currency") item.currency = CurrencyNamed(craft->value("currency", ""));
          // The reward's name must not stay empty, since granting skips the currency of an item
          // without one; the currency's own name stands in.
          if (item.rewardData.empty()) item.rewardData = craft->value("currency", "?");
        }
        item.car = form.value("carOffline", "");
        reward.rewards.push_back(item);
      }
    }
    rows.push_back(std::move(reward));
  }
  return rows;
}

}  // namespace

// The first controller becomes the instance. A later one only marks itself, and Awake then removes
// its object.
LeagueController::LeagueController() {
  RegisterMethod("ResetLeagueStat", [this] { ResetLeagueStat(); });
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

LeagueController::~LeagueController() {
  if (instance.Get() == this) instance = nullptr;
}

// The order of records in the file is the order of rank: changePlayerStat moves points to the
// neighbouring index. Malformed records are skipped, and the result is true if at least one league
// was read. The old list is cleared first, so a failed read leaves none.
bool LeagueController::LoadLeagues(const std::string& path) {
  leagues.clear();
  const LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) {
    Log::Error("LeagueController: cannot read {}: {}", path, file.Why());
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  const nlohmann::json doc = nlohmann::json::parse(*file.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    Log::Error("LeagueController: {} is not a list of leagues", path);
    return false;
  }
  for (const auto& item : doc) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("rating") ||
        !item["rating"].is_array() || item["rating"].size() != 2 || !item["rating"][0].is_number_integer() ||
        !item["rating"][1].is_number_integer()) {
      Log::Error("LeagueController: malformed league record in {}", path);
      continue;
    }
    League league;
    league.name = item["name"].get<std::string>();
    league.icon = item.value("icon", "");
    league.ratingMin = item["rating"][0].get<int>();
    league.ratingMax = item["rating"][1].get<int>();
    league.rewards = ReadRewardRows(item, league.name);
    leagues.push_back(league);
  }
  SetupNames();
  return !leagues.empty();
}

void LeagueController::SetupNames() {
  leagueNames.clear();
  Log::Debug("leagues.Count: {}", leagues.size());
  for (const League& league : leagues) {
    Log::Debug("leagueNames.Add({})", league.name);
    leagueNames.push_back(league.name);
  }
}

// Zero means "not in this league", so a new player's Bronze entry starts at 1 rather than 0.
std::optional<std::string> LeagueController::GetMyLeagueName() const {
  for (const Stat& s : stat) {
    if (s.value != 0) return s.name;
  }
  return std::nullopt;
}

std::optional<League> LeagueController::GetLeagueInfo(const std::string& name) const {
  for (const League& league : leagues) {
    if (league.name == name) return league;
  }
  return std::nullopt;
}

// The first matching league in list order wins; points that fall in a gap between ranges give
// none.
std::optional<League> LeagueController::GetLeagueInfoFromRating(int points) const {
  for (const League& league : leagues) {
    if (league.ratingMin <= points && (league.ratingMax == 0 || points <= league.ratingMax)) return league;
  }
  return std::nullopt;
}

// The `myPlayerId` callback, when set, takes precedence over the PlayfabController's id.
std::string LeagueController::MyPlayerId() const {
  if (myPlayerId) return myPlayerId();
  return PlayfabController::instance != nullptr ? PlayfabController::instance->playFabId : std::string();
}

// Board positions count from 0 and places from 1, so 0 is free to mean "not on the board".
int LeagueController::GetMyPlace() const {
  const std::string me = MyPlayerId();
  if (me.empty() || !myLeagueInfoAround) return 0;
  for (const Entry& e : myLeagueInfoAround->entries) {
    if (e.playerId == me) return e.position + 1;
  }
  return 0;
}

// Holds one entry per league: a later value replaces the waiting one, so an upload cannot carry
// two values for the same name.
void LeagueController::Queue(const std::string& name, int value) {
  for (Stat& u : statForUpd) {
    if (u.name == name) {
      u.value = value;
      return;
    }
  }
  statForUpd.push_back({name, value});
}

// Repairs the statistics read at login and rebuilds `stat` from them. Names that are no league are
// dropped, missing leagues are added, and points above a league's upper bound move to the league
// that covers them. Corrections go both into the local pairs and into the upload queue. No list at
// all is treated as zero in every league, which ends as Bronze 1 and the others 0.
void LeagueController::checkData(const std::optional<std::vector<Stat>>& statistics, bool fromLogin) {
  std::vector<Stat> pairs;
  if (statistics) {
    pairs = *statistics;
  } else {
    for (const std::string& name : leagueNames) pairs.push_back({name, 0});
  }
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [&](const Stat& s) {
                               return std::find(leagueNames.begin(), leagueNames.end(), s.name) == leagueNames.end();
                             }),
              pairs.end());
  // Also true for an empty list, so a player without any league statistic gets the starting
  // values.
  const bool allBelowOne = std::all_of(pairs.begin(), pairs.end(), [](const Stat& s) { return s.value < 1; });
  // Outside a login, `stat`, the queue and the board stay as they are.
  if (!fromLogin) return;
  statForUpd.clear();
  std::vector<Stat> queued;
  for (const std::string& name : leagueNames) {
    const bool has = std::any_of(pairs.begin(), pairs.end(), [&](const Stat& s) { return s.name == name; });
    if (!has || allBelowOne) queued.push_back({name, name == "Bronze" ? 1 : 0});
  }
  for (const Stat& s : pairs) {
    const auto league = GetLeagueInfo(s.name);
    if (!league || league->ratingMax >= s.value) continue;
    const auto target = GetLeagueInfoFromRating(s.value);
    if (!target) continue;
    // Zero goes in before the new value, and the entries are applied in order. For a league with
    // ratingMax 0 the target can be the same league, and its points then survive because the
    // second entry wins.
    queued.push_back({s.name, 0});
    queued.push_back({target->name, s.value});
    Log::Debug("checkData: {} points move from {} to {}", s.value, s.name, target->name);
  }
  if (queued.empty()) {
    Log::Debug("checkData league data...OK!");
  } else {
    for (const Stat& u : queued) {
      auto it = std::find_if(pairs.begin(), pairs.end(), [&](const Stat& s) { return s.name == u.name; });
      if (it != pairs.end()) {
        it->value = u.value;
      } else {
        pairs.push_back(u);
      }
      Queue(u.name, u.value);
    }
    Log::Debug("checkData league data...generate OK! {}", queued.size());
    SaveLeagueData(false);
  }
  // Rebuilt in the order of `leagueNames`, so index i in `stat` is the same league as index i in
  // `leagues`; the moves in changePlayerStat depend on that.
  stat.clear();
  for (const std::string& name : leagueNames) {
    auto it = std::find_if(pairs.begin(), pairs.end(), [&](const Stat& s) { return s.name == name; });
    stat.push_back({name, it != pairs.end() ? it->value : 0});
  }
  // While a save is under way the refresh is left to its result, which starts the timer for it.
  if (!isWaitForSave) RefreshBoard(false);
}

// 25 points without a ghost, 95 for getting at least as far as it (a tie goes to the player), 15
// for falling short. RatedRunReport recognises the outcome by the values 25 and 95, so a change
// here needs one there.
void LeagueController::CalculateRating(std::optional<float> ghostCarX, float playerCarX) {
  int points = 25;
  if (ghostCarX) points = playerCarX >= *ghostCarX ? 95 : 15;
  Log::Debug("CalculateRating: {}", points);
  changePlayerStat(points);
}

void LeagueController::changePlayerStat(int points) {
  Log::Debug("changePlayerStat: {}, isRatingGame: {}", points, isRatingGame ? "True" : "False");
  // The save at the end resets this flag, so a second call for the same run adds nothing.
  if (!isRatingGame) return;
  leaguesInfoAll.clear();
  pointsAdd = points;
  // Place and league are noted before the points change and before ResetData drops the board they
  // are read from.
  placePrev = GetMyPlace();
  placePrevLeague = GetMyLeagueName().value_or("");
  isRatedResultPending = true;
  ratedRun = true;
  ratedRivalName = playerInfoReplay ? playerInfoReplay->DisplayName : "";
  Log::Debug("placePrev: {}", placePrev);
  const auto it = std::find_if(stat.begin(), stat.end(), [](const Stat& s) { return s.value != 0; });
  if (it != stat.end()) {
    const size_t i = static_cast<size_t>(it - stat.begin());
    const auto league = GetLeagueInfo(it->name);
    // Points add in 64 bits so a huge backend value cannot wrap.
    int64_t v = static_cast<int64_t>(it->value) + points;
    if (v < 0) v = 1;
    if (v > INT32_MAX) v = INT32_MAX;
    const int value = static_cast<int>(v);
    it->value = value;
    // Moves up one league at a time, at most to the fourth. With an upper bound of 999, 950 + 95 =
    // 1045 puts 1045 into the next league and 0 into this one.
    if (league && it->name != "Platinum" && i + 1 <= 3 && i + 1 < stat.size() && i + 1 < leagues.size() &&
        value > league->ratingMax) {
      isWaitForViewNewLeague = true;
      newLeague = leagues[i + 1];
      stat[i + 1].value = value;
      stat[i].value = 0;
      Queue(stat[i + 1].name, value);
    } else if (league && i >= 1 && it->name != "Bronze" && value < league->ratingMin) {
      isWaitForViewNewLeague = true;
      newLeague = leagues[i - 1];
      stat[i - 1].value = value;
      stat[i].value = 0;
      Queue(stat[i - 1].name, value);
    } else if (league && i == 0 && value < league->ratingMin) {
      newLeague.reset();
      isWaitForViewNewLeague = false;
      stat[0].value = 1;
    }
    // Sends this league's new points, or the 0 left behind by a move; the move itself has already
    // queued the other league.
    Queue(stat[i].name, stat[i].value);
  }
  SaveLeagueData(true);
}

// Sends the whole queue, through the `sendStatistics` callback if set, otherwise through the
// backend. The queue is not emptied here, so an entry whose upload failed goes out again with the
// next save.
void LeagueController::SaveLeagueData(bool reset) {
  Log::Debug("SaveLeagueData");
  // Set before sending, since the result clears it and may arrive during the call.
  isWaitForSave = true;
  if (sendStatistics) {
    sendStatistics(statForUpd);
  } else if (Backend::IsInstalled()) {
    std::vector<StatisticUpdate> updates;
    for (const Stat& s : statForUpd) updates.push_back({s.name, s.value});
    Backend::Get().UpdatePlayerStatistics(
        updates,
        [] {
          // The answer can come after this controller is gone, so the callbacks go through
          // `instance` rather than hold `this`.
          if (instance != nullptr) instance->UpdatePlayerStatisticsResult();
        },
        [](const ServiceError& error) {
          Log::Error("Save player league ERROR: {} {}", error.message, error.details);
          // A refused list would be refused forever: read back what the backend holds.
          if (instance != nullptr && error.code == static_cast<int>(BackendErrorCode::InvalidParams))
            instance->Resync();
        });
  }
  if (reset) ResetData();
}

// The board is not refreshed at once: Tick does it after a second.
void LeagueController::UpdatePlayerStatisticsResult() {
  Log::Debug("Save player league OK ");
  isTimerGetMyLeaderboard = true;
  isWaitForSave = false;
}

// Replaces local points with the backend's and runs them through the login check, so the refused
// values are discarded.
void LeagueController::Resync() {
  if (!Backend::IsInstalled()) return;
  Log::Info("LeagueController: the backend refused the league points; reading them back");
  Backend::Get().GetPlayerStatistics(
      leagueNames,
      [](const std::vector<StatisticValue>& values) {
        if (instance == nullptr) return;
        std::vector<Stat> stats;
        for (const StatisticValue& v : values) stats.push_back({v.name, v.value});
        instance->statForUpd.clear();
        // Must be cleared before checkData, which would otherwise hold back the board refresh.
        instance->isWaitForSave = false;
        instance->checkData(stats, true);
      },
      [](const ServiceError& error) { Log::Error("LeagueController: the league points cannot be read: {}", error.message); });
}

// Drops the boards, the loaded replays and the rated-run flag. `stat`, the upload queue,
// `pointsAdd` and the previous place stay, so the result of the last run can still be shown.
void LeagueController::ResetData() {
  myLeague.reset();
  myLeagueInfo.reset();
  myLeagueInfoAround.reset();
  replaysFileData = nullptr;
  leaguesInfoAll.clear();
  isRatingGame = false;
  isWaitForLoadReplay = false;
  isWaitForLoadReplayMy = false;
  RefreshBoard(false);
}

void LeagueController::OnSceneLoaded(const std::string& sceneName) {
  if (sceneName != "menu") return;
  ResetData();
  // A season that ended during a run shows its popup once the hub is back.
  if (isRewardPopupPending && UI_Garage_controller::instance != nullptr) {
    isRewardPopupPending = false;
    UI_Garage_controller::instance->OpenLeagueReward();
  }
}

void LeagueController::Tick(float deltaTime) {
  if (!isTimerGetMyLeaderboard) return;
  timerGetMyLeaderboard += deltaTime;
  if (timerGetMyLeaderboard < 1) return;
  timerGetMyLeaderboard = 0;
  // One refresh per successful save: the timer stays off until the next result turns it on.
  isTimerGetMyLeaderboard = false;
  RefreshBoard(true);
}

void LeagueController::SetReplayLevel(const std::string& sceneName) {
  Log::Debug("SetReplayLevel: {}", sceneName);
  // A miss clears the pick: a rated run must never play and be scored against the
  // ghost of another level left from an earlier pick.
  replayLevel.reset();
  replayLevelName.clear();
  // ResetData leaves this null, so no replay can be picked until a file has been loaded again.
  if (!replaysFileData.is_object()) return;
  const auto it = replaysFileData.find(sceneName);
  if (it == replaysFileData.end() || !it->is_object()) return;
  replayLevelName = sceneName;
  replayLevel = *it;
}

// Checks the samples, converts them, and then either holds the level or uploads it with the
// others. A level recorded again replaces its earlier replay.
void LeagueController::SaveReplayLevel(const std::string& levelName, float,
                                       const std::vector<std::vector<std::array<float, 3>>>& positions,
                                       const std::vector<std::vector<std::array<float, 4>>>& rotations) {
  // Segments come from the positions; a rotation list that does not pair with them, or a
  // sample that is no number, would upload a record no reader accepts.
  bool paired = rotations.size() == positions.size();
  std::vector<std::vector<SerializableVector3>> pos(positions.size());
  std::vector<std::vector<SerializableQuaternion>> rot(positions.size());
  // `paired` stands in both loop conditions, so the first mismatch ends the loops before an index
  // can run past the shorter list.
  for (size_t i = 0; paired && i < positions.size(); ++i) {
    paired = rotations[i].size() == positions[i].size();
    for (size_t j = 0; paired && j < positions[i].size(); ++j) {
      const auto& p = positions[i][j];
      const auto& q = rotations[i][j];
      for (float f : {p[0], p[1], p[2], q[0], q[1], q[2], q[3]}) paired = paired && std::isfinite(f);
      pos[i].emplace_back(p[0], p[1], p[2]);
      rot[i].emplace_back(q[0], q[1], q[2], q[3]);
    }
  }
  if (!paired) {
    Log::Error("SaveReplayLevel: the run of {} has unpaired or non-finite samples; nothing saved", levelName);
    return;
  }
  nlohmann::ordered_json level = LeagueReplayDocument::ConvertReplayLevelToJSONSerializable(pos, rot);
  // Until the stored file has arrived, the run's level waits beside it: uploading now
  // would replace a file holding other levels with one that lacks them.
  if (!isOwnReplayRead && !MyPlayerId().empty()) {
    if (!heldOwnLevels.is_object()) heldOwnLevels = nlohmann::ordered_json::object();
    heldOwnLevels.erase(levelName);
    heldOwnLevels[levelName] = std::move(level);
    Log::Info("SaveReplayLevel: the replay of {} waits for the stored file", levelName);
    // Starts the read of the stored file unless it has already been asked for.
    if (!isOwnReplayAsked) LoadOwnReplays();
    return;
  }
  if (!replaysFileDataMy.is_object()) replaysFileDataMy = nlohmann::ordered_json::object();
  // Erased and added anew rather than overwritten: an ordered document keeps a key's old position,
  // and UploadOwnReplays takes the front entry as the oldest.
  replaysFileDataMy.erase(levelName);
  replaysFileDataMy[levelName] = std::move(level);
  UploadOwnReplays();
}

void LeagueController::UploadOwnReplays() {
  if (!replaysFileDataMy.is_object()) return;
  // Over the backend's file cap every later upload would fail: the oldest levels give way.
  std::string encoded = LeagueReplayDocument::Encode(replaysFileDataMy);
  // Two limits apply, one to the encoded upload and one to the plain text, so both are measured
  // again after each drop. The last level stays even if it is too large by itself.
  while ((encoded.size() > LeagueReplayDocument::kMaxUploadBytes ||
          LeagueReplayDocument::Text(replaysFileDataMy).size() > LeagueReplayDocument::kMaxTextBytes) &&
         replaysFileDataMy.size() > 1) {
    // A copy, because erasing the entry destroys the key it is read from.
    const std::string oldest = replaysFileDataMy.begin().key();
    Log::Warning("SaveReplayLevel: the replay document is over the file cap; the oldest level {} is dropped", oldest);
    replaysFileDataMy.erase(oldest);
    encoded = LeagueReplayDocument::Encode(replaysFileDataMy);
  }
  // Writes the plain text form to a local file, trimmed by the loop above, while the upload below
  // gets the encoded form.
  if (isCanSaveToDefData) {
    const std::string text = LeagueReplayDocument::Text(replaysFileDataMy);
    if (auto path = Device::DataFilePath("replayDefData.json")) {
      std::ofstream out(*path, std::ios::binary | std::ios::trunc);
      out << text;
      Log::Debug("Сохранили повтор в дефолтные данные! {}", text);
    }
  }
  if (uploadReplays) uploadReplays(encoded);
  else Log::Debug("SaveReplayLevel: no player-file upload; the replays are kept in memory");
}

// Null when no avatar was loaded, so callers must allow for a badge without a picture.
std::shared_ptr<AvatarData> LeagueController::GetRandomAvatar() const {
  if (avatars.empty()) {
    Log::Error("LeagueController: no avatars for the rival's badge");
    return nullptr;
  }
  // The game's own draws: seeded like every other, so a run repeats with its seed.
  return avatars[static_cast<size_t>(Random::Range(0, static_cast<int>(avatars.size())))];
}

void LeagueController::Update() { Tick(Time::deltaTime); }

// A spare controller is removed before it can be kept. The real one outlives scene changes, and
// with it the points, the queue and a save in progress.
void LeagueController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void LeagueController::Describe(FieldVisitor& f) {
  f("isTest", isTest);
  f("testPlayerId", testPlayerId);
  f("testDisplayName", testDisplayName);
  f("avatars", avatarNames);
  f("isCanSaveToDefData", isCanSaveToDefData);
}

void LeagueController::Start() {
  if (destroyed) return;
  // Leagues and avatars that are already present are kept; loading only fills empty lists.
  if (leagues.empty()) LoadLeagues(AllData::DefaultCatalogueDirectory() + "/leagues.json");
  // The rival's badge pictures: the named catalogue avatars.
  if (avatars.empty() && AllData::Instance) {
    for (const std::string& name : avatarNames) {
      if (auto avatar = AllData::Instance->GetAvatar(name)) avatars.push_back(avatar);
      else Log::Error("LeagueController: no avatar named '{}' in the catalogue", name);
    }
  }
  // Registered under this object and name; OnDestroy must pass the same pair to take it off.
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded",
                                [this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene.name); });
}

void LeagueController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

// Shows the last rated run on the run's result display. Each widget is optional and skipped when
// not set.
void LeagueController::UpdateUIController() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui == nullptr) return;
  if (ui->scoreLeagueGo) ui->scoreLeagueGo->SetActive(true);
  if (ui->scoreLeagueGoNotActive) ui->scoreLeagueGoNotActive->SetActive(false);
  if (ui->scoreLeague) ui->scoreLeague->text = "+" + std::to_string(pointsAdd);
  const std::string name = myLeague ? myLeague->name : GetMyLeagueName().value_or("");
  if (ui->nameLeague) ui->nameLeague->text = name;
  // Stored in the field before PlaceChange is called, since that reads `place` and would otherwise
  // compare with an older one.
  place = GetMyPlace();
  if (ui->placeLeague) ui->placeLeague->text = std::to_string(place);
  const int change = PlaceChange();
  if (ui->placeChangeLeague) {
    // Only a rise needs its sign written; a fall brings its own minus: "(+3)", "(-2)", "(0)".
    ui->placeChangeLeague->text = "(" + std::string(change > 0 ? "+" : "") + std::to_string(change) + ")";
    ui->placeChangeLeague->color = change > 0 ? Color::Green() : change < 0 ? Color::Red() : Color::White();
  }
  if (ui->placeLeagueUP) ui->placeLeagueUP->SetActive(change > 0);
  if (ui->placeLeagueDOWN) ui->placeLeagueDOWN->SetActive(change < 0);
  if (ui->placeLeagueNOT) ui->placeLeagueNOT->SetActive(change == 0);
}

int LeagueController::PlaceChange() const {
  // A smaller place number is a rise. A place off the board, or one on another
  // league's board after a move, compares with nothing: neutral.
  const std::string name = myLeague ? myLeague->name : GetMyLeagueName().value_or("");
  // From place 12 to place 9 gives 3, a rise; from 9 to 12 gives -3.
  return placePrev > 0 && place > 0 && placePrevLeague == name ? placePrev - place : 0;
}

// Uses the place last stored by UpdateUIController, so that should run first. The 25-point case is
// tested before the winner is named, because without a ghost there was nobody to beat. A win reads
// like "Bronze +95, rival <name>, winner you, place 9 (+3)".
std::string LeagueController::RatedRunReport() const {
  const std::string name = myLeague ? myLeague->name : GetMyLeagueName().value_or("");
  const int change = PlaceChange();
  const std::string placeText = fmt::format("place {} ({}{})", place, change > 0 ? "+" : "", change);
  if (ratedRivalName.empty()) return fmt::format("{}, no rival, +{}, {}", name, pointsAdd, placeText);
  if (pointsAdd == 25) return fmt::format("{} +25, rival {} without a replay of this level, {}", name,
                                          PlainName(ratedRivalName), placeText);
  return fmt::format("{} +{}, rival {}, winner {}, {}", name, pointsAdd, PlainName(ratedRivalName),
                     pointsAdd == 95 ? "you" : PlainName(ratedRivalName), placeText);
}

namespace {

// Missing or non-numeric members count as 0, so a damaged sample still gives a value instead of
// throwing.
float Member(const nlohmann::ordered_json& value, const char* name) {
  if (!value.is_object()) return 0;
  const auto it = value.find(name);
  if (it == value.end() || !it->is_number()) return 0;
  return it->get<float>();
}

}  // namespace

Vector3 LeagueController::ToSerializableVector3(const nlohmann::ordered_json& value) {
  return Vector3{Member(value, "x"), Member(value, "y"), Member(value, "z")};
}

// An empty or foreign value gives all four parts as 0, which is not the identity rotation.
Quaternion LeagueController::ToSerializableQuaternion(const nlohmann::ordered_json& value) {
  return Quaternion{Member(value, "x"), Member(value, "y"), Member(value, "z"), Member(value, "w")};
}

DUSTLINE_COMPONENT(LeagueController)
