#include "multiplayer/LeagueController.h"

#include "core/AllData.h"
#include "core/AvatarData.h"
#include "online/PlayfabController.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/local_file.h"
#include "platform/ui.h"
#include "run/UI_Controller.h"

#include <algorithm>
#include <random>


LeagueController::LeagueController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

LeagueController::~LeagueController() {
  if (instance.Get() == this) instance = nullptr;
}

bool LeagueController::LoadLeagues(const std::string& path) {
  leagues.clear();
  const LocalFile::Result file = LocalFile::Read(path, LocalFile::kContentBytes);
  if (!file.Ok()) {
    Log::Error("LeagueController: cannot read {}: {}", path, file.Why());
    return false;
  }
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

std::optional<League> LeagueController::GetLeagueInfoFromRating(int points) const {
  for (const League& league : leagues) {
    if (league.ratingMin <= points && (league.ratingMax == 0 || points <= league.ratingMax)) return league;
  }
  return std::nullopt;
}

int LeagueController::GetMyPlace() const {
  const std::string me = myPlayerId ? myPlayerId()
                                    : (PlayfabController::instance != nullptr ? PlayfabController::instance->playFabId
                                                                              : std::string());
  if (me.empty()) return 0;
  for (const Entry& e : myLeagueInfoAround) {
    if (e.playerId == me) return e.position + 1;
  }
  return 0;
}

void LeagueController::Queue(const std::string& name, int value) {
  for (Stat& u : statForUpd) {
    if (u.name == name) {
      u.value = value;
      return;
    }
  }
  statForUpd.push_back({name, value});
}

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
  const bool allBelowOne = std::all_of(pairs.begin(), pairs.end(), [](const Stat& s) { return s.value < 1; });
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
  stat.clear();
  for (const std::string& name : leagueNames) {
    auto it = std::find_if(pairs.begin(), pairs.end(), [&](const Stat& s) { return s.name == name; });
    stat.push_back({name, it != pairs.end() ? it->value : 0});
  }
  if (!isWaitForSave && getMyLeaderboard) getMyLeaderboard(true);
}

void LeagueController::CalculateRating(std::optional<float> ghostCarX, float playerCarX) {
  int points = 25;
  if (ghostCarX) points = playerCarX >= *ghostCarX ? 95 : 15;
  Log::Debug("CalculateRating: {}", points);
  changePlayerStat(points);
}

void LeagueController::changePlayerStat(int points) {
  Log::Debug("changePlayerStat: {}, isRatingGame: {}", points, isRatingGame ? "True" : "False");
  if (!isRatingGame) return;
  pointsAdd = points;
  placePrev = GetMyPlace();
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
    Queue(stat[i].name, stat[i].value);
  }
  SaveLeagueData(true);
}

void LeagueController::SaveLeagueData(bool reset) {
  Log::Debug("SaveLeagueData");
  isWaitForSave = true;
  if (sendStatistics) {
    sendStatistics(statForUpd);
  } else if (Backend::IsInstalled()) {
    std::vector<StatisticUpdate> updates;
    for (const Stat& s : statForUpd) updates.push_back({s.name, s.value});
    Backend::Get().UpdatePlayerStatistics(
        updates,
        [] {
          if (instance != nullptr) instance->UpdatePlayerStatisticsResult();
        },
        [](const ServiceError& error) { Log::Error("Save player league ERROR: {}", error.details); });
  }
  if (reset) ResetData();
}

void LeagueController::UpdatePlayerStatisticsResult() {
  Log::Debug("Save player league OK ");
  isTimerGetMyLeaderboard = true;
  isWaitForSave = false;
}

void LeagueController::ResetData() {
  myLeague.reset();
  myLeagueInfoAround.clear();
  replaysFileData = nullptr;
  isRatingGame = false;
  if (getMyLeaderboard) getMyLeaderboard(true);
}

void LeagueController::OnSceneLoaded(const std::string& sceneName) {
  if (sceneName == "menu") ResetData();
}

void LeagueController::Tick(float deltaTime) {
  if (!isTimerGetMyLeaderboard) return;
  timerGetMyLeaderboard += deltaTime;
  if (timerGetMyLeaderboard < 1) return;
  timerGetMyLeaderboard = 0;
  isTimerGetMyLeaderboard = false;
  if (getMyLeaderboard) getMyLeaderboard(false);
}

void LeagueController::SetReplayLevel(const std::string& sceneName) {
  Log::Debug("SetReplayLevel: {}", sceneName);
  if (!replaysFileData.is_object()) return;
  const auto it = replaysFileData.find(sceneName);
  if (it == replaysFileData.end() || !it->is_object()) return;
  replayLevelName = sceneName;
  replayLevel = *it;
}

void LeagueController::SaveReplayLevel(const std::string& levelName, float,
                                       const std::vector<std::vector<std::array<float, 3>>>& positions,
                                       const std::vector<std::vector<std::array<float, 4>>>& rotations) {
  static const char* kAxes[] = {"x", "y", "z", "w"};
  nlohmann::ordered_json level = nlohmann::ordered_json::object();
  const size_t segments = std::max(positions.size(), rotations.size());
  for (size_t i = 0; i < segments; ++i) {
    nlohmann::ordered_json segment = nlohmann::ordered_json::object();
    nlohmann::ordered_json poses = nlohmann::ordered_json::object();
    if (i < positions.size()) {
      for (size_t j = 0; j < positions[i].size(); ++j) {
        nlohmann::ordered_json v = nlohmann::ordered_json::object();
        for (int a = 0; a < 3; ++a) {
          if (positions[i][j][a] != 0) v[kAxes[a]] = positions[i][j][a];
        }
        poses["pos_" + std::to_string(j)] = v;
      }
    }
    nlohmann::ordered_json rotes = nlohmann::ordered_json::object();
    if (i < rotations.size()) {
      for (size_t j = 0; j < rotations[i].size(); ++j) {
        nlohmann::ordered_json q = nlohmann::ordered_json::object();
        for (int a = 0; a < 4; ++a) {
          if (rotations[i][j][a] != 0) q[kAxes[a]] = rotations[i][j][a];
        }
        rotes["rot_" + std::to_string(j)] = q;
      }
    }
    segment["poses"] = poses;
    segment["rotes"] = rotes;
    level["checkpoint_" + std::to_string(i)] = segment;
  }
  if (!replaysFileDataMy.is_object()) replaysFileDataMy = nlohmann::ordered_json::object();
  replaysFileDataMy.erase(levelName);
  replaysFileDataMy[levelName] = level;
  if (uploadReplays) uploadReplays(replaysFileDataMy.dump());
}

std::shared_ptr<AvatarData> LeagueController::GetRandomAvatar() const {
  if (avatars.empty()) {
    Log::Error("LeagueController: no avatars for the rival's badge");
    return nullptr;
  }
  static std::mt19937 engine{std::random_device{}()};
  return avatars[std::uniform_int_distribution<size_t>(0, avatars.size() - 1)(engine)];
}

void LeagueController::Update() { Tick(Time::deltaTime); }

void LeagueController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void LeagueController::Start() {
  if (destroyed) return;
  if (leagues.empty()) LoadLeagues(AllData::DefaultCatalogueDirectory() + "/leagues.json");
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded",
                                [this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene.name); });
}

void LeagueController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

void LeagueController::UpdateUIController() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui == nullptr) return;
  if (ui->scoreLeagueGo) ui->scoreLeagueGo->SetActive(true);
  if (ui->scoreLeagueGoNotActive) ui->scoreLeagueGoNotActive->SetActive(false);
  if (ui->scoreLeague) ui->scoreLeague->text = "+" + std::to_string(pointsAdd);
  const auto name = GetMyLeagueName();
  if (ui->nameLeague) ui->nameLeague->text = name.value_or("");
  place = GetMyPlace();
  if (ui->placeLeague) ui->placeLeague->text = std::to_string(place);
  // A smaller place number is a rise.
  const int change = placePrev > 0 && place > 0 ? placePrev - place : 0;
  if (ui->placeChangeLeague) {
    ui->placeChangeLeague->text = "(" + std::string(change > 0 ? "+" : "") + std::to_string(change) + ")";
    ui->placeChangeLeague->color = change > 0 ? Color::Green() : change < 0 ? Color::Red() : Color::White();
  }
  if (ui->placeLeagueUP) ui->placeLeagueUP->SetActive(change > 0);
  if (ui->placeLeagueDOWN) ui->placeLeagueDOWN->SetActive(change < 0);
  if (ui->placeLeagueNOT) ui->placeLeagueNOT->SetActive(change == 0);
}

namespace {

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

Quaternion LeagueController::ToSerializableQuaternion(const nlohmann::ordered_json& value) {
  return Quaternion{Member(value, "x"), Member(value, "y"), Member(value, "z"), Member(value, "w")};
}

DUSTLINE_COMPONENT(LeagueController)
