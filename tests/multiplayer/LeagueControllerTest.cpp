/*
 * Checks league scoring, promotion, the repair of statistics at login, replay storage and lookup,
 * the result screen's league block and the rival avatars. The LeagueTest cases share a controller
 * that has loaded leagues.json and whose outgoing statistics land in a list, so a test can compare
 * the controller's own state with the batch it would transmit. The later tests build an
 * EngineWorld and attach the controller to a GameObject, because they need components or frames.
 * Scoring clears isRatingGame, so a test has to set the flag again before every further rated run.
 */
#include "multiplayer/LeagueController.h"

#include "platform/log.h"

#include <gtest/gtest.h>

namespace {

using Stat = LeagueController::Stat;

class LeagueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(league.LoadLeagues(std::string(DUSTLINE_DATA_DIR) + "/catalogue/leagues.json"));
    // Each call appends one whole batch, so sent.size() counts the transmissions and sent[i] keeps
    // the order inside a batch.
    league.sendStatistics = [this](const std::vector<Stat>& updates) { sent.push_back(updates); };
    // An empty callback stands in for the leaderboard request, so nothing here waits for or
    // depends on a board.
    league.getMyLeaderboard = [](bool) {};
  }
  // Reduces each Stat to name and value. The vectors compare in order, so the expectations below
  // also fix the sequence of leagues.
  static std::vector<std::pair<std::string, int>> Pairs(const std::vector<Stat>& stats) {
    std::vector<std::pair<std::string, int>> out;
    for (const Stat& s : stats) out.emplace_back(s.name, s.value);
    return out;
  }
  LeagueController league;
  std::vector<std::vector<Stat>> sent;
};

TEST_F(LeagueTest, PointsAgainstTheGhost) {
  struct Case {
    std::optional<float> ghost;
    float player;
    int points;
  };
  // Reaching the ghost's value is enough to win: 50 against 50 gives 95 points, the same as 80
  // against 50, while 49.99 gives 15. Without a ghost the run is worth a flat 25, even though the
  // player's 10 is compared with nothing.
  for (const Case& c : {Case{std::nullopt, 10, 25}, Case{50, 50, 95}, Case{50, 49.99f, 15}, Case{50, 80, 95}}) {
    league.stat = {{"Bronze", 100}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
    // Set again on each pass, because the previous CalculateRating cleared it and an unrated call
    // would leave the statistics alone.
    league.isRatingGame = true;
    league.CalculateRating(c.ghost, c.player);
    EXPECT_EQ(league.pointsAdd, c.points);
    EXPECT_EQ(league.stat[0].value, 100 + c.points);
    EXPECT_FALSE(league.isRatingGame);  // cleared once the statistics went out
  }
}

TEST_F(LeagueTest, UnratedRunChangesNothing) {
  league.stat = {{"Bronze", 100}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  // The flag keeps its default here. A rated run without a ghost would add 25, so a Bronze value
  // still at 100 shows that the flag gates both the scoring and the sending.
  league.CalculateRating(std::nullopt, 0);
  EXPECT_EQ(league.stat[0].value, 100);
  EXPECT_TRUE(sent.empty());
}

TEST_F(LeagueTest, PromotionCarriesTheWholeValueAndArmsThePopup) {
  league.stat = {{"Bronze", 990}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  league.isRatingGame = true;
  // 990 + 95 = 1085 is past Bronze's range. The whole sum moves to Silver and Bronze drops to 0,
  // rather than only the excess moving up.
  league.changePlayerStat(95);
  EXPECT_EQ(Pairs(league.stat), (std::vector<std::pair<std::string, int>>{
                                    {"Bronze", 0}, {"Silver", 1085}, {"Gold", 0}, {"Platinum", 0}}));
  ASSERT_TRUE(league.newLeague.has_value());
  EXPECT_EQ(league.newLeague->name, "Silver");
  EXPECT_TRUE(league.isWaitForViewNewLeague);
  ASSERT_EQ(sent.size(), 1u);
  // The batch holds just the two leagues touched by the promotion, the new one first.
  EXPECT_EQ(Pairs(sent[0]), (std::vector<std::pair<std::string, int>>{{"Silver", 1085}, {"Bronze", 0}}));
  // A second rated run sends the value after both runs.
  league.isRatingGame = true;
  league.changePlayerStat(15);
  // 1085 + 15 = 1100. The emptied Bronze entry is sent along again, so a lost first batch would
  // still be corrected by this one.
  EXPECT_EQ(Pairs(sent[1]), (std::vector<std::pair<std::string, int>>{{"Silver", 1100}, {"Bronze", 0}}));
}

TEST_F(LeagueTest, PlatinumIsNeverPromotedAndBronzeHasAFloor) {
  league.stat = {{"Bronze", 0}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 90000}};
  league.isRatingGame = true;
  league.changePlayerStat(95);
  // Index 3 is Platinum, the last league in the table, so 90000 + 95 simply stays there and no new
  // league is set.
  EXPECT_EQ(league.stat[3].value, 90095);
  EXPECT_FALSE(league.newLeague.has_value());
  league.stat = {{"Bronze", 1}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}};
  league.isRatingGame = true;
  // 1 - 50 would be -49. The value stops at 1 and not at 0, so Bronze still holds a point.
  league.changePlayerStat(-50);
  EXPECT_EQ(league.stat[0].value, 1);
}

TEST_F(LeagueTest, LoginCheckFillsMissingLeaguesAndMovesOutOfRangePoints) {
  // No statistics at all is treated as a new player: the four leagues are created, with a single
  // point in Bronze.
  league.checkData(std::nullopt, true);
  EXPECT_EQ(Pairs(league.stat), (std::vector<std::pair<std::string, int>>{
                                    {"Bronze", 1}, {"Silver", 0}, {"Gold", 0}, {"Platinum", 0}}));
  // Drops whatever the first check sent, so the size check below counts the second one alone.
  sent.clear();
  // Three repairs at once: 3000 lies outside Silver's range and moves to Gold, the absent Platinum
  // is added with 0, and the two unknown names are left out of the list.
  league.checkData(std::vector<Stat>{{"Bronze", 0}, {"Silver", 3000}, {"Gold", 0}, {"Other", 9}, {"Other2", 9}},
                   true);
  EXPECT_EQ(Pairs(league.stat), (std::vector<std::pair<std::string, int>>{
                                    {"Bronze", 0}, {"Silver", 0}, {"Gold", 3000}, {"Platinum", 0}}));
  ASSERT_EQ(sent.size(), 1u);
  // Only changed entries go out. Bronze arrived as 0 and stays 0, so it is not in the batch.
  EXPECT_EQ(Pairs(sent[0]), (std::vector<std::pair<std::string, int>>{{"Platinum", 0}, {"Silver", 0}, {"Gold", 3000}}));
}

TEST_F(LeagueTest, ReplayDocumentRoundTripsThroughTheRivalLookup) {
  league.SaveReplayLevel("Location_1_1", 0.1f, {{{1, 0, 2}, {3, 4, 0}}}, {{{0, 0.7f, 0, 0.7f}, {0, 0, 0, 1}}});
  const auto& level = league.replaysFileDataMy["Location_1_1"];
  // A zero component is not written: (1, 0, 2) keeps x and z, and (3, 4, 0) below has no z member.
  EXPECT_EQ(level["checkpoint_0"]["poses"]["pos_0"], (nlohmann::ordered_json{{"x", 1}, {"z", 2}}));
  EXPECT_FALSE(level["checkpoint_0"]["poses"]["pos_1"].contains("z"));
  // The player's own document is used as the rival's, so the lookup reads exactly what the save
  // wrote.
  league.replaysFileData = league.replaysFileDataMy;
  league.SetReplayLevel("Location_9_9");
  EXPECT_FALSE(league.replayLevel.has_value());
  league.SetReplayLevel("Location_1_1");
  ASSERT_TRUE(league.replayLevel.has_value());
  EXPECT_EQ(league.replayLevelName, "Location_1_1");
  // A later pick that finds no entry clears the last one: no run is scored against
  // another level's ghost.
  league.SetReplayLevel("Location_2_2");
  EXPECT_FALSE(league.replayLevel.has_value());
  EXPECT_EQ(league.replayLevelName, "");
}

TEST_F(LeagueTest, MalformedLeagueFileLeavesAnEmptyTable) {
  // A fresh controller is needed, since the one in the fixture has already filled its table in
  // SetUp.
  LeagueController other;
  LogCapture log;
  EXPECT_FALSE(other.LoadLeagues("/nonexistent/leagues.json"));
  EXPECT_TRUE(other.leagues.empty());
  EXPECT_TRUE(other.destroyed);
}

}  // namespace

#include "platform/engine.h"
#include "platform/ui.h"
#include "run/UI_Controller.h"

namespace {

TEST(LeagueReplayReaderTest, MissingOrWrongMembersReadAsZero) {
  using J = nlohmann::ordered_json;
  EXPECT_EQ(LeagueController::ToSerializableVector3(J{{"x", 1.5}, {"z", 2}}), (Vector3{1.5f, 0, 2}));
  EXPECT_EQ(LeagueController::ToSerializableVector3(J{{"x", "1"}, {"y", nullptr}}), (Vector3{0, 0, 0}));
  // An array is not read by position: it has no x, y or z members, so the whole vector is zero.
  EXPECT_EQ(LeagueController::ToSerializableVector3(J::array({1, 2, 3})), (Vector3{0, 0, 0}));
  EXPECT_EQ(LeagueController::ToSerializableQuaternion(J{{"y", 0.7}, {"w", 0.7}}), (Quaternion{0, 0.7f, 0, 0.7f}));
  // The missing w is zero too, so an empty object gives the zero quaternion and not the identity.
  EXPECT_EQ(LeagueController::ToSerializableQuaternion(J{}), (Quaternion{0, 0, 0, 0}));
}

// The result screen's league block: points, league, place and its change.
TEST(LeagueResultScreenTest, TheBlockShowsThePlaceChange) {
  EngineWorld world;
  auto* ui = GameObject::Create("UI")->AddComponent<UI_Controller>();
  UI_Controller::instance = ui;
  const auto text = [](const char* name) { return GameObject::Create(name)->AddComponent<Text>(); };
  const auto object = [](const char* name) { return GameObject::Create(name); };
  ui->scoreLeague = text("score");
  ui->nameLeague = text("name");
  ui->placeLeague = text("place");
  ui->placeChangeLeague = text("change");
  ui->placeLeagueUP = object("up");
  ui->placeLeagueDOWN = object("down");
  ui->placeLeagueNOT = object("not");
  ui->scoreLeagueGo = object("go");
  ui->scoreLeagueGoNotActive = object("goNot");
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  league->myPlayerId = [] { return std::string("me"); };
  // Silver is the one league with points, which makes it the league shown and the board that
  // placePrevLeague has to match.
  league->stat = {{"Bronze", 0}, {"Silver", 1200}, {"Gold", 0}, {"Platinum", 0}};
  league->pointsAdd = 95;
  // A smaller place is better, so the change is before minus after: 7 to 4 shows +3 and 4 to 6
  // shows -2. A previous place of 0 or one taken on another league's board cannot be compared and
  // shows 0 with the neutral marker.
  const struct {
    int before, after;
    const char* boardBefore;
    const char* shown;
    Color color;
    int marker;  // 0 up, 1 down, 2 neutral
  } cases[] = {
      {7, 4, "Silver", "(+3)", Color::Green(), 0},
      {4, 6, "Silver", "(-2)", Color::Red(), 1},
      {4, 4, "Silver", "(0)", Color::White(), 2},
      {0, 5, "Silver", "(0)", Color::White(), 2},  // not on the board before
      {2, 5, "Bronze", "(0)", Color::White(), 2},  // a promotion: another board
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Switched off before each case, so finding it active afterwards proves that this update
    // turned it on.
    ui->scoreLeagueGo->SetActive(false);
    league->placePrev = c.before;
    league->placePrevLeague = c.boardBefore;
    LeagueController::Board board;
    // Puts the player last on a board of c.after entries. For 4 the ids are p0, p1, p2 and me at
    // zero-based position 3, which the screen shows as 4.
    for (int i = 0; i < c.after; ++i) board.entries.push_back({i + 1 == c.after ? "me" : "p" + std::to_string(i), "", i, 1200});
    league->myLeagueInfoAround = board;
    league->UpdateUIController();
    EXPECT_EQ(ui->scoreLeague->text, "+95");
    EXPECT_EQ(ui->nameLeague->text, "Silver");
    EXPECT_EQ(ui->placeLeague->text, std::to_string(c.after));
    EXPECT_EQ(ui->placeChangeLeague->text, c.shown);
    EXPECT_EQ(ui->placeChangeLeague->color, c.color);
    EXPECT_EQ(ui->placeLeagueUP->ActiveSelf(), c.marker == 0);
    EXPECT_EQ(ui->placeLeagueDOWN->ActiveSelf(), c.marker == 1);
    EXPECT_EQ(ui->placeLeagueNOT->ActiveSelf(), c.marker == 2);
    EXPECT_TRUE(ui->scoreLeagueGo->ActiveSelf());
    EXPECT_FALSE(ui->scoreLeagueGoNotActive->ActiveSelf());
  }
}

}  // namespace

#include "core/AllData.h"
#include "core/AvatarData.h"

namespace {

TEST(LeagueAvatars, TheNamedCatalogueAvatarsBecomeTheRivalsBadgePictures) {
  EngineWorld world;
  GameObject::Create("AllData")->AddComponent<AllData>();
  auto* league = GameObject::Create("League")->AddComponent<LeagueController>();
  // One name exists in the catalogue and one does not: the unknown one has to be logged and
  // skipped without costing the other its place.
  league->avatarNames = {"Avatar_Helmet", "Avatar_Nowhere"};
  LogCapture log;
  // The names are resolved while the frame runs, so the log capture has to exist before this step.
  Engine::StepFrames(1);
  ASSERT_EQ(league->avatars.size(), 1u);
  EXPECT_TRUE(log.Contains("Avatar_Nowhere", LogLevel::Error));
  // With a single avatar loaded the random pick has one possible outcome, so it can be compared by
  // name.
  auto pick = league->GetRandomAvatar();
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->displayName, "Avatar_Helmet");
}

}  // namespace
