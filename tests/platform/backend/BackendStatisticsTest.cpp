#include "BackendFixture.h"

#include "platform/codec.h"

#include <atomic>

namespace {
struct Player {
  std::string id;
  std::string name;
};
}  // namespace

class BackendBoardTest : public BackendTest {
 protected:
  // Logs in as `customId` (named `name`) and sets the statistic.
  Player Score(const std::string& customId, const std::string& name, const std::string& stat, int32_t value) {
    Player p{LoginAs(customId).playerId, name};
    SetName(name);
    DoneReply r;
    backend->UpdatePlayerStatistics({{stat, value}}, r.OkDone(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    EXPECT_FALSE(r.error.has_value());
    return p;
  }
  LeaderboardResult Top(const std::string& stat, int start, int count, std::optional<int> version = std::nullopt) {
    Reply<LeaderboardResult> r;
    backend->GetLeaderboard(stat, start, count, version, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    return r.value.value_or(LeaderboardResult{});
  }
  LeaderboardResult Around(const std::string& stat, int count, std::optional<int> version = std::nullopt) {
    Reply<LeaderboardResult> r;
    backend->GetLeaderboardAroundPlayer(stat, count, version, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    return r.value.value_or(LeaderboardResult{});
  }
  static std::vector<std::string> Names(const LeaderboardResult& r) {
    std::vector<std::string> out;
    for (const auto& e : r.entries) out.push_back(e.displayName);
    return out;
  }
};

TEST_F(BackendBoardTest, AValueOfOneVersionIsNotSeenInTheNextButStaysOnTheEarlierBoard) {
  Score("a", "Alpha", "Bronze", 120);
  EXPECT_EQ(backend->StartNewStatisticVersion("Bronze"), 1);

  Reply<std::vector<StatisticValue>> mine;
  backend->GetPlayerStatistics({"Bronze"}, mine.Ok(), mine.Failed());
  ASSERT_TRUE(PumpUntil([&] { return mine.Done(); }));
  ASSERT_TRUE(mine.value);
  EXPECT_TRUE(mine.value->empty()) << "the new season starts without the old value";

  Score("b", "Bravo", "Bronze", 5);
  LeaderboardResult now = Top("Bronze", 0, 10);
  EXPECT_EQ(now.version, 1);
  EXPECT_EQ(Names(now), (std::vector<std::string>{"Bravo"}));

  LeaderboardResult earlier = Top("Bronze", 0, 10, 0);
  EXPECT_EQ(earlier.version, 0);
  ASSERT_EQ(Names(earlier), (std::vector<std::string>{"Alpha"}));
  EXPECT_EQ(earlier.entries[0].value, 120);

  // The login's statistics carry the current version only.
  CombinedInfoRequest withStats;
  withStats.statistics = true;
  LoginResult alpha = LoginAs("a", withStats);
  ASSERT_TRUE(alpha.info.statistics);
  EXPECT_TRUE(alpha.info.statistics->empty());
  LoginResult bravo = LoginAs("b", withStats);
  ASSERT_EQ(bravo.info.statistics->size(), 1u);
  EXPECT_EQ(bravo.info.statistics->at(0).version, 1);
}

TEST_F(BackendBoardTest, EqualValuesKeepTheOrderInWhichTheyWereReached) {
  Score("p1", "First", "Silver", 50);
  Score("p2", "Second", "Silver", 50);
  Score("p3", "Top", "Silver", 90);
  Score("p4", "Third", "Silver", 50);
  // Sending the same value again keeps the place among equals.
  Score("p1", "First", "Silver", 50);
  LeaderboardResult board = Top("Silver", 0, 10);
  EXPECT_EQ(Names(board), (std::vector<std::string>{"Top", "First", "Second", "Third"}));
  for (size_t i = 0; i < board.entries.size(); ++i) EXPECT_EQ(board.entries[i].position, int(i));
  EXPECT_EQ(Names(Top("Silver", 1, 2)), (std::vector<std::string>{"First", "Second"}));
  EXPECT_TRUE(Top("Silver", 10, 5).entries.empty());
}

TEST_F(BackendBoardTest, AroundPlayerWindowsStayFullAtBothEnds) {
  // Seven players, values 70, 60, ... 10; "P3" has ties with "P3b".
  std::vector<std::pair<std::string, int>> players = {{"P0", 70}, {"P1", 60}, {"P2", 50}, {"P3", 40},
                                                      {"P3b", 40}, {"P5", 20}, {"P6", 10}};
  for (const auto& [name, value] : players) Score(name, name, "Gold", value);

  struct Case {
    std::string me;
    int count;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"P3", 3, {"P2", "P3", "P3b"}}, Case{"P3b", 3, {"P3", "P3b", "P5"}},
                        Case{"P0", 3, {"P0", "P1", "P2"}}, Case{"P6", 3, {"P3b", "P5", "P6"}},
                        Case{"P3", 0, {"P0", "P1", "P2", "P3", "P3b", "P5", "P6"}}}) {
    LoginAs(c.me);
    LeaderboardResult r = Around("Gold", c.count);
    EXPECT_EQ(Names(r), c.expected) << c.me << " count " << c.count;
  }

  // A player without a value sees the end of the board and is not on it.
  LoginAs("newcomer");
  LeaderboardResult r = Around("Gold", 2);
  EXPECT_EQ(Names(r), (std::vector<std::string>{"P5", "P6"}));
  EXPECT_EQ(r.entries[0].position, 5);
}

TEST_F(BackendBoardTest, ScheduledVersionsAdvanceWithTheClockAndReportTheNextReset) {
  auto now = std::make_shared<std::atomic<int64_t>>(1'000'000);
  config.clock = [now] { return now->load(); };
  config.statisticResetSeconds = {{"Platinum", 3600}};
  backend = Make();
  Score("a", "Alpha", "Platinum", 10);
  LeaderboardResult first = Top("Platinum", 0, 10);
  EXPECT_EQ(first.version, 0);
  ASSERT_TRUE(first.nextReset);
  EXPECT_EQ(*first.nextReset, 1'000'000 + 3600);

  *now = 1'000'000 + 3 * 3600 + 5;  // three resets passed while nobody asked
  LeaderboardResult later = Top("Platinum", 0, 10);
  EXPECT_EQ(later.version, 3);
  EXPECT_TRUE(later.entries.empty());
  EXPECT_EQ(*later.nextReset, 1'000'000 + 4 * 3600);
  EXPECT_FALSE(Top("Platinum", 0, 10, 0).nextReset.has_value()) << "an earlier version has no reset ahead";
}

TEST_F(BackendBoardTest, BadBoardRequestsAnswerInvalidInput) {
  LoginAs("a");
  struct Case {
    std::string stat;
    int start, count;
    std::optional<int> version;
  };
  for (const Case& c : {Case{"", 0, 10, {}}, Case{"Gold", -1, 10, {}}, Case{"Gold", 0, 0, {}}, Case{"Gold", 0, 100000, {}},
                        Case{"Gold", 0, 10, -3}}) {
    Reply<LeaderboardResult> r;
    backend->GetLeaderboard(c.stat, c.start, c.count, c.version, r.Ok(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    ASSERT_TRUE(r.error) << c.stat << " " << c.start << " " << c.count;
    EXPECT_EQ(r.error->message, "Invalid input parameters");
  }
}

// The league rule: no client writes itself more points than its runs since the last
// accepted update could win, nor points in two leagues or outside a league's range.
TEST_F(BackendTest, LeagueStatisticsFollowTheLeagueRule) {
  auto now = std::make_shared<std::atomic<int64_t>>(1'000'000);
  config.clock = [now] { return now->load(); };
  LeagueRule rule;
  rule.statistics = {"Bronze", "Silver", "Gold", "Platinum"};
  rule.ranges = {{1, 1000}, {1001, 2500}, {2501, 5000}, {5001, 0}};
  config.leagueRules = rule;
  backend = Make();
  LoginAs("racer");
  auto send = [&](std::vector<StatisticUpdate> updates) {
    DoneReply r;
    backend->UpdatePlayerStatistics(updates, r.OkDone(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    // The refusal's reason, or "" when the update was stored.
    return r.error ? r.error->details.substr(0, r.error->details.find(':')) : std::string();
  };
  auto bronze = [&] {
    Reply<std::vector<StatisticValue>> r;
    backend->GetPlayerStatistics({"Bronze"}, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    return r.value && !r.value->empty() ? r.value->front().value : -1;
  };
  EXPECT_EQ(send({{"Bronze", 1}}), "");  // the season's start
  int points = 1;
  for (int run = 0; run < 5; ++run) EXPECT_EQ(send({{"Bronze", points += 95}}), "") << run;  // five runs banked
  EXPECT_EQ(send({{"Bronze", points + 95}}), "league rule");  // a sixth without the time for it
  EXPECT_EQ(bronze(), points);  // nothing of a refused update is stored
  *now += 60;  // the time of two more runs
  EXPECT_EQ(send({{"Bronze", points + 2 * 95 + 1}}), "league rule");
  EXPECT_EQ(send({{"Bronze", points += 2 * 95}}), "");
  *now += 3600;
  EXPECT_EQ(send({{"Bronze", 500}, {"Silver", 1100}}), "league rule");  // two leagues
  EXPECT_EQ(send({{"Bronze", 0}, {"Silver", 900}}), "league rule");    // outside Silver
  EXPECT_EQ(send({{"Bronze", -5}}), "league rule");
  EXPECT_EQ(send({{"Bronze", points - 1}}), "league rule");  // points are never taken back
  EXPECT_EQ(send({{"Bronze", 0}, {"Silver", 1001 + 5}}), "");  // a promotion carries the points over
  EXPECT_EQ(send({{"Silver", 0}, {"Bronze", 1}}), "");         // a new season starts at Bronze 1 again
  EXPECT_EQ(send({{"mp", 12345}}), "");  // other statistics are not the league's
}

// The league's statistics move to a new season together, on one schedule, and a
// seed fills an empty backend once: accounts, past seasons and replay files.
TEST_F(BackendBoardTest, LeagueSeasonsAreSharedAndASeedFillsAnEmptyBackendOnce) {
  auto now = std::make_shared<std::atomic<int64_t>>(1'000'000);
  config.clock = [now] { return now->load(); };
  config.seasons = SeasonGroup{{"Bronze", "Silver"}, 100};
  config.seed = R"({"accounts": [
    {"displayName": "Me", "customId": "me", "statistics": {"0": {"Bronze": 500}},
     "files": {"replays": {"Location_1_3": {"checkpoint_0": {"poses": {"pos_0": {"x": 1.5}}, "rotes": {"rot_0": {"w": 1}}}}}}},
    {"displayName": "Old", "customId": "old", "statistics": {"0": {"Silver": 1200}, "1": {"Silver": 1300}}}]})";
  TempDir dir;
  backend = Make(dir.path.string());
  LoginResult me = LoginAs("me");
  LeaderboardResult bronze = Top("Bronze", 0, 10);
  EXPECT_EQ(Names(bronze), std::vector<std::string>{"Me"});
  EXPECT_EQ(bronze.version, 0);
  EXPECT_EQ(bronze.nextReset, std::optional<int64_t>(1'000'100));

  Reply<FileListResult> files;
  backend->ListFiles(me.entity, files.Ok(), files.Failed());
  ASSERT_TRUE(PumpUntil([&] { return files.Done(); }));
  ASSERT_TRUE(files.value && files.value->files.size() == 1u);
  std::string bytes;
  PlainHttp::Get(files.value->files[0].downloadUrl, [&](const std::string& b) { bytes = b; }, [](const ServiceError&) {});
  ASSERT_TRUE(PumpUntil([&] { return !bytes.empty(); }));
  EXPECT_EQ(Codec::DecompressFromBase64(bytes, 1u << 20),
            std::optional<std::string>(R"({"Location_1_3":{"checkpoint_0":{"poses":{"pos_0":{"x":1.5}},"rotes":{"rot_0":{"w":1}}}}})"));

  *now += 250;  // two periods and a half: both statistics stand in season 2
  for (const char* name : {"Bronze", "Silver"}) {
    LeaderboardResult current = Top(name, 0, 10);
    EXPECT_EQ(current.version, 2) << name;
    EXPECT_EQ(current.nextReset, std::optional<int64_t>(1'000'300)) << name;
    EXPECT_TRUE(current.entries.empty()) << name;
  }
  EXPECT_EQ(Names(Top("Silver", 0, 10, 1)), std::vector<std::string>{"Old"});

  backend.reset();
  backend = Make(dir.path.string());  // a second start keeps what is there and seeds nothing
  LoginAs("me");
  EXPECT_EQ(Names(Top("Silver", 0, 10, 0)), std::vector<std::string>{"Old"});
  EXPECT_EQ(Top("Bronze", 0, 10, 0).entries.size(), 1u);
}
