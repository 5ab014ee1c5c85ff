// The league's boards, rival, replay files and seasons against the local backend.

#include "multiplayer/LeagueController.h"

#include "career/CareerLinks.h"
#include "core/AvatarData.h"
#include "core/CheckInternet.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "multiplayer/LeagueReplayDocument.h"
#include "online/PlayfabController.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/reachability/LocalReachability.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using Board = LeagueController::Board;
using Entry = LeagueController::Entry;

// Runs the league controller against an in-process backend and a connection state the test
// controls. Requests are answered while frames are stepped, so a test calls the league, then
// Settle, then checks. Replay files are not fetched at all: the league's wish for one lands in
// loaded, and the test hands the file over with ReceiveReplayFile.
class LeagueBoardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    LocalBackendConfig config;
    config.clock = [this] { return now.load(); };
    config.passwordIterations = 50;
    backend = std::make_shared<LocalBackend>(config);
    // Backend and reachability are installed before any component is created, so the components
    // find them from their first frame.
    Backend::Install(backend);
    LocalReachabilityConfig net;
    net.verdict = ReachabilityStatus::NetVerified;
    reachability = std::make_shared<LocalReachability>(net);
    Reachability::Install(reachability);
    GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
    league = GameObject::Create("League")->AddComponent<LeagueController>();
    ASSERT_TRUE(league->LoadLeagues(std::string(DUSTLINE_DATA_DIR) + "/catalogue/leagues.json"));
    league->loadPlayer = [this](const std::string& id) { loaded.push_back(id); };
    Engine::StepFrames(3);
  }
  void TearDown() override {
    // The engine goes down while the services are still installed, so components can reach them to
    // the end. Clearing the main thread queue last drops callbacks that may still refer to this
    // fixture.
    Engine::Shutdown();
    Reachability::Uninstall();
    Backend::Uninstall();
    MainThread::Clear();
  }
  // Makes (or signs in to) an account with a league value; the last one signed in is "me".
  std::string Player(const std::string& id, const std::string& statistic = "", int value = 0) {
    std::string playerId;
    backend->LoginWithCustomId("", id, true, {}, [&](const LoginResult& r) { playerId = r.playerId; },
                               [](const ServiceError&) {});
    // The login callback writes to the local playerId by reference, so it must have run before the
    // function goes on. The name and the statistic below also apply to whichever account is signed
    // in.
    Settle();
    backend->UpdateDisplayName(id, [](const std::string&) {}, [](const ServiceError&) {});
    if (!statistic.empty()) backend->UpdatePlayerStatistics({{statistic, value}}, [] {}, [](const ServiceError&) {});
    Settle();
    return playerId;
  }
  // Gives the league the same points the backend holds. A later call to Player signs in someone
  // else, so a test that adds players afterwards has to sign in as "me" again.
  void SignInAsMe(int bronze) {
    me = Player("me", "Bronze", bronze);
    league->myPlayerId = [this] { return me; };
    league->stat = {{"Bronze", bronze}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  }
  static void Settle(int frames = 10) { Engine::StepFrames(frames); }
  size_t Asked(const char* operation) const { return backend->Scripts().CountOf(operation); }

  ScopedDeviceStorage storage;
  EngineWorld world;
  // Atomic because the backend's clock callback reads it, which then stays well defined even from
  // another thread.
  std::atomic<int64_t> now{1'000'000};
  std::shared_ptr<LocalBackend> backend;
  std::shared_ptr<LocalReachability> reachability;
  LeagueController* league = nullptr;
  std::vector<std::string> loaded;  // players whose files the league asked for
  std::string me;
};

TEST_F(LeagueBoardsTest, TheRivalIsTheFirstOtherPlayerWithPoints) {
  me = "me";
  league->myPlayerId = [] { return std::string("me"); };
  // Stands for the badge of an earlier rival, which each new board has to clear.
  league->playerAvatar = std::make_shared<AvatarData>();
  const struct {
    const char* name;
    std::vector<Entry> entries;
    const char* rival;
  } cases[] = {
      {"self, 0, 40", {{"me", "Me", 0, 500}, {"z", "Zero", 1, 0}, {"f", "Forty", 2, 40}}, "f"},
      {"everyone else at 0", {{"z", "Zero", 0, 0}, {"me", "Me", 1, 500}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loaded.clear();
    // In the first case the own row is passed over despite its 500 points, then "z" for having
    // none, so "f" with 40 is the rival. In the second case nobody is left.
    league->GetInfoLeaderboardAroundPlayerResult("Bronze", Board{c.entries, 0, std::nullopt});
    EXPECT_FALSE(league->playerAvatar);  // the last rival's badge never stays
    EXPECT_EQ(league->playerInfoReplay ? league->playerInfoReplay->playerId : "", c.rival);
    EXPECT_EQ(league->isWaitForLoadReplay, *c.rival != 0);
    // The rival's file first; without a rival the own file straight away (once per app run).
    if (*c.rival) {
      EXPECT_EQ(loaded, std::vector<std::string>{c.rival});
    }
  }
  // loaded is emptied for each case, so this sees only the request made by the case without a
  // rival.
  EXPECT_EQ(loaded, std::vector<std::string>{"me"});
}

TEST_F(LeagueBoardsTest, RequestsFileUnderTheirOwnLeagueAndTheWaitsHoldBackASecondOne) {
  SignInAsMe(500);
  Player("silver", "Silver", 1500);
  // Creating "silver" left that account signed in; requests around the player need "me" again.
  backend->LoginWithCustomId("", "me", false, {}, [](const LoginResult&) {}, [](const ServiceError&) {});
  Settle();
  // Forgets the calls made while setting up, so that the counts below start from zero.
  backend->Scripts().ClearRequests();
  // Names no league has ask for the entry league.
  for (const char* name : {"", "ab", "Copper"}) {
    league->GetInfoLeaderboard(name, 0, 10, false, false);
    EXPECT_EQ(league->getInfoLeaderboardName, "Bronze") << name;
    Settle();
  }
  ASSERT_EQ(Asked("GetLeaderboard"), 1u) << "the later two came from the cache";
  // A tab and the refresh are out at once; each answer goes to its own league.
  league->GetInfoLeaderboard("Silver", 0, 10, false, false);
  league->GetMyLeaderboard(true);
  league->GetMyLeaderboard(true);  // dropped while the first is out, sent after its answer
  // Two calls but one request so far: the second is remembered while the first is unanswered, and
  // goes out during Settle.
  EXPECT_EQ(Asked("GetLeaderboardAroundPlayer"), 1u);
  Settle();
  EXPECT_EQ(Asked("GetLeaderboardAroundPlayer"), 2u);
  // Bronze was stored by the loop above and Silver by the tab, in the order they were first asked
  // for.
  ASSERT_EQ(league->leaguesInfoAll.size(), 2u);
  EXPECT_EQ(league->leaguesInfoAll[1].first.name, "Silver");
  EXPECT_EQ(league->leaguesInfoAll[1].second.entries.at(0).DisplayName, "silver");
  ASSERT_TRUE(league->myLeagueInfoAround);
  // "me" is the only player with Bronze points, at position 0 on the board, and places count from
  // 1.
  EXPECT_EQ(league->GetMyPlace(), 1);

  // After a failure the next request goes out.
  backend->Script("GetLeaderboardAroundPlayer").Fail({"Service Unavailable", 1123}).Once();
  LogCapture log;
  league->GetMyLeaderboard(true);
  Settle();
  EXPECT_TRUE(log.Contains("GetLeaderboard ERROR legueName: Bronze", LogLevel::Error));
  // The failure has to release this wait, or every later refresh would be held back behind a
  // request that is already over.
  EXPECT_FALSE(league->isWaitForGetLeagueInfoAround);
  league->GetMyLeaderboard(true);
  Settle();
  // Two from before, the failed one, and the one that follows it.
  EXPECT_EQ(Asked("GetLeaderboardAroundPlayer"), 4u);
}

TEST_F(LeagueBoardsTest, PlayWaitsForTheRivalThenTheOwnFile) {
  league->myPlayerId = [] { return std::string("me"); };
  league->isWaitForPlayGame = true;
  league->GetInfoLeaderboardAroundPlayerResult("Bronze", Board{{{"r", "Rival", 0, 900}, {"me", "Me", 1, 500}}, 0, {}});
  // The rival's file has been asked for but not delivered, so play cannot begin yet.
  EXPECT_FALSE(league->CheckPlay());
  LogCapture log;
  league->ReceiveReplayFile("someone-else", nlohmann::ordered_json::object());
  EXPECT_TRUE(log.Contains("nobody waits for", LogLevel::Info));
  EXPECT_FALSE(league->isRatingGame);
  // The rival's file triggers the request for the own one; rating starts only when both have been
  // answered.
  league->ReceiveReplayFile("r", nlohmann::ordered_json{{"Location_1_3", nlohmann::ordered_json::object()}});
  EXPECT_EQ(loaded, (std::vector<std::string>{"r", "me"}));
  EXPECT_TRUE(league->isWaitForLoadReplayMy);
  EXPECT_FALSE(league->isRatingGame);
  // nullopt means there is no stored file. That is still an answer, so play goes ahead.
  league->ReceiveReplayFile("me", std::nullopt);
  EXPECT_TRUE(league->isRatingGame);
  // The level is looked up in the rival's file, which was delivered with this key.
  league->SetReplayLevel("Location_1_3");
  EXPECT_TRUE(league->replayLevel.has_value());
}

TEST_F(LeagueBoardsTest, ARunSavedBeforeTheOwnFileArrivesIsMergedIntoIt) {
  league->myPlayerId = [] { return std::string("me"); };
  std::vector<std::string> uploads;
  league->uploadReplays = [&](const std::string& text) { uploads.push_back(text); };
  const auto run = [&](const char* level) {
    // One checkpoint with a single position and rotation is enough; it is stored under
    // "checkpoint_0", which the checks below look for.
    league->SaveReplayLevel(level, 0.25f, {{{1, 2, 0}}}, {{{0, 0, 0, 1}}});
  };
  run("A");
  EXPECT_TRUE(uploads.empty()) << "nothing goes up before the stored file is known";
  EXPECT_EQ(loaded, std::vector<std::string>{"me"});
  // "A" clashes with the run just saved, while "B" exists only in the stored file.
  const auto stored = nlohmann::ordered_json{{"A", {{"old", 1}}}, {"B", nlohmann::ordered_json::object()}};
  league->ReceiveReplayFile("me", stored);
  ASSERT_EQ(uploads.size(), 1u);
  auto sent = LeagueReplayDocument::Decode(uploads[0]);
  ASSERT_TRUE(sent);
  std::vector<std::string> keys;
  // ordered_json keeps insertion order, so the keys show not only what was merged but also where
  // this run was placed.
  for (auto it = sent->begin(); it != sent->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "A"}));  // the stored level kept, this run's last
  // A later download adds only what is missing.
  league->ReceiveReplayFile("me", nlohmann::ordered_json{{"A", nlohmann::ordered_json::object()},
                                                        {"C", nlohmann::ordered_json::object()}});
  // The downloaded "A" is empty, so finding the checkpoint proves the run in memory was not
  // overwritten.
  EXPECT_TRUE(league->replaysFileDataMy["A"].contains("checkpoint_0"));
  EXPECT_TRUE(league->replaysFileDataMy.contains("C"));
  // The stored file is known by now, so this run is uploaded at once, without another download.
  run("D");
  EXPECT_EQ(uploads.size(), 2u);
}

TEST_F(LeagueBoardsTest, ARefusedUpdateReadsThePointsBack) {
  LeagueRule rule;
  rule.statistics = {"Bronze", "Silver", "Gold", "Platinum"};
  rule.ranges = {{1, 1000}, {1001, 2500}, {2501, 5000}, {5001, 0}};
  LocalBackendConfig config;
  config.clock = [this] { return now.load(); };
  config.leagueRules = rule;
  backend = std::make_shared<LocalBackend>(config);
  // Takes the place of the fixture's backend, which had no league rules. The account has to be
  // created after this, since it lives in the backend that is installed.
  Backend::Install(backend);
  SignInAsMe(100);
  league->stat[0].value = 800;  // a working copy the backend never gave
  league->isRatingGame = true;
  // The update is worked out from the 800 in memory while the backend holds 100, so the league
  // rules refuse it.
  league->changePlayerStat(95);
  // More frames than usual, because the refusal is followed by a second request that reads the
  // value back.
  Settle(30);
  EXPECT_EQ(league->stat[0].value, 100);
  EXPECT_FALSE(league->isWaitForSave);
}

// A newer season pays the place of the one before, once, and restarts the player
// at Bronze 1; the first answer of a new install only adopts the season.
TEST_F(LeagueBoardsTest, ANewSeasonPaysThePlaceReachedOnce) {
  SignInAsMe(500);
  Player("b", "Bronze", 400);
  backend->LoginWithCustomId("", "me", false, {}, [](const LoginResult&) {}, [](const ServiceError&) {});
  Settle();
  ProgressStore::SetInt("money", 1000);
  // With 500 against 400, "me" leads Bronze. This first answer just records season 0, so the money
  // stays at 1000.
  league->GetMyLeaderboard(false);
  Settle();
  EXPECT_EQ(league->myLeagueSeason, 0);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 1000);

  for (const char* name : {"Bronze", "Silver", "Gold", "Platinum"}) backend->StartNewStatisticVersion(name);
  league->GetMyLeaderboard(true);
  Settle();
  // Zero-based, so this is first place. Its row pays 3000 money on top of the 1000, and 300 exp.
  EXPECT_EQ(league->myPlaceForPrevSeason, 0);
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 4000);
  EXPECT_EQ(ProgressStore::GetInt("exp", 0), 300);
  EXPECT_EQ(ProgressStore::GetInt("myLeagueSeason", -1), 1);
  EXPECT_TRUE(league->isRewardPopupPending);  // no hub here: the popup waits for it
  Engine::RunSeconds(1.2);
  std::vector<StatisticValue> values;
  backend->GetPlayerStatistics({}, [&](const std::vector<StatisticValue>& v) { values = v; },
                               [](const ServiceError&) {});
  Settle();
  ASSERT_EQ(values.size(), 4u);
  for (const StatisticValue& v : values) EXPECT_EQ(v.value, v.name == "Bronze" ? 1 : 0) << v.name;

  for (int stored : {1, 5}) {  // the same season, or a later one stored: nothing more
    // The backend is at season 1. Only a season newer than the stored one pays, so neither an
    // equal 1 nor a higher 5 may add money.
    league->myLeagueSeason = stored;
    league->GetMyLeaderboard(true);
    Settle();
    EXPECT_EQ(ProgressStore::GetInt("money", 0), 4000);
  }
}

// After a restart across the change the points stand re-seeded in Bronze: the
// season before is searched league by league, and the league found pays.
class LeagueRestartTest : public LeagueBoardsTest {
 protected:
  // Builds the state after such a restart: the points sit in the closed season under leagueName,
  // the new season holds Bronze 1, and the league still remembers season 0. Player settles before
  // it returns, so the points are in before the versions change.
  void PlayedLastSeasonIn(const char* leagueName, int points) {
    me = Player("me", leagueName, points);
    league->myPlayerId = [this] { return me; };
    for (const char* name : {"Bronze", "Silver", "Gold", "Platinum"}) backend->StartNewStatisticVersion(name);
    backend->UpdatePlayerStatistics({{"Bronze", 1}}, [] {}, [](const ServiceError&) {});
    Settle();
    league->stat = {{"Bronze", 1}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
    league->myLeagueSeason = 0;
    ProgressStore::SetInt("money", 0);
    // Static, so a car announced by an earlier test would otherwise still be here.
    PlayerInfoOffline::carNew.clear();
    league->GetMyLeaderboard(true);
    // The search asks for one league after another, each answer leading to the next request, so it
    // needs more frames.
    Settle(40);
  }
};

TEST_F(LeagueRestartTest, GoldPointsOfTheSeasonBeforePayTheGoldRow) {
  // The player is alone in Gold and so comes first there. The current league is Bronze, whose
  // first place pays 3000, so 12000 proves that the league of the old season was used.
  PlayedLastSeasonIn("Gold", 3000);
  EXPECT_EQ(league->RewardLeague()->name, "Gold");
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 12000);
  EXPECT_EQ(ProgressStore::GetInt("exp", 0), 1200);
}

TEST_F(LeagueRestartTest, ACarRewardOutsideTheHubWaitsToBeAnnounced) {
  PlayedLastSeasonIn("Platinum", 6000);
  EXPECT_EQ(league->RewardLeague()->name, "Platinum");
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 20000);
  // The car is granted at once through its owned flag; only the announcement is put off, by
  // leaving the name in carNew.
  EXPECT_TRUE(ProgressStore::GetBool("ArmyRover", false));
  EXPECT_EQ(PlayerInfoOffline::carNew, "ArmyRover");
}

// A run is rated only signed in, with a league, and with the connection of this
// moment: a connection lost since the last frame already counts.
TEST_F(LeagueBoardsTest, ARunIsRatedOnlyOnlineAndSignedIn) {
  auto* account = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
  league->stat = {{"Bronze", 500}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  const struct {
    bool login, online, hasLeague, rated;
  } cases[] = {{true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
  // The first case meets all three conditions, and each of the others takes away exactly one.
  for (const auto& c : cases) {
    account->isLogin = c.login;
    reachability->SetVerdict(c.online ? ReachabilityStatus::NetVerified : ReachabilityStatus::Offline);
    // The points are not put back afterwards, so the case without a league has to stay last.
    if (!c.hasLeague) league->stat.clear();
    league->isRatingGame = false;
    CareerLinks::MarkRatedRun("Location_2_2");
    EXPECT_EQ(league->isRatingGame, c.rated) << c.login << c.online << c.hasLeague;
  }
}

TEST(LeagueRewardRows, TheFirstRowCoveringThePlacePays) {
  League league;
  league.name = "Bronze";
  // A row covers its two bounds and everything between them; an upper bound of 0 leaves it open,
  // so place 50 falls in the row that starts at 11.
  for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {4, 10}, {11, 0}}) league.rewards.push_back({from, to, {}});
  for (auto [place, row] : std::vector<std::pair<int, int>>{{1, 0}, {3, 1}, {50, 3}, {10, 2}}) {
    ASSERT_NE(league.GetRewardForPlace(place), nullptr) << place;
    // Subtracting the start of the vector turns the returned pointer into a row index.
    EXPECT_EQ(league.GetRewardForPlace(place) - league.rewards.data(), row) << place;
  }
  LogCapture log;
  // Places start at 1, so 0 lies below every row. The result is null, and callers have to expect
  // that.
  EXPECT_EQ(league.GetRewardForPlace(0), nullptr);
  EXPECT_TRUE(log.Contains("GetRewardForPlace is null in league: Bronze", LogLevel::Debug));
  // Both rows cover place 5, so their order decides. After the swap the answer is again the first
  // element, now the open row that starts at 1.
  league.rewards = {{0, 5, {}}, {1, 0, {}}};
  EXPECT_EQ(league.GetRewardForPlace(5), &league.rewards[0]);
  std::swap(league.rewards[0], league.rewards[1]);
  EXPECT_EQ(league.GetRewardForPlace(5), &league.rewards[0]);
  EXPECT_EQ(league.rewards[0].from, 1);

  // Items are asked for by a short kind such as "Money", which finds "MoneySingle". The car has
  // neither a name nor a currency and is recognised by its car field.
  LeagueReward row{1, 1, {{"MoneySingle", Currency::MoneySingle, "", 3000, ""}, {"ExpSingle", Currency::ExpSingle, "", 300, ""},
                          {"", std::nullopt, "", 0, "ArmyRover"}}};
  EXPECT_EQ(row.GetRewardItem("Money")->rewardNum, 3000);
  EXPECT_EQ(row.GetRewardItem("Exp")->rewardNum, 300);
  EXPECT_EQ(row.GetRewardItem("Car")->car, "ArmyRover");
  EXPECT_FALSE(row.HasRewardType("Gold"));
  // The kind is case-sensitive, and an unknown one gives null.
  EXPECT_EQ(row.GetRewardItem("money"), nullptr);
}

}  // namespace
