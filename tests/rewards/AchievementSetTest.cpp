/*
 * Checks which tier ids an AchievementSet reports, first on bare sets built in the test and last
 * on the one the menu scene holds. ReportProgress picks a tier from a total and a base, while
 * CheckProgress takes its totals from ProgressStore. With no reporter set, the ids are read back
 * from the set's reported list; with one, the callback receives them. The last test needs the game
 * services installed and signed in before the scene loads.
 */
#include "rewards/AchievementSet.h"

#include "core/stores/ProgressStore.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

TEST(AchievementSetTest, ReportsTheOneTierWhoseDecadeHoldsTheTotal) {
  struct Case {
    int64_t total, base;
    const char* expected;  // "" for nothing
  };
  AchievementSet set;
  const AchievementSet::Tiers ids{"t1", "t2", "t3", "t4"};
  // A tier covers one power of ten counted from base: with base 1000, t1 runs from 1000 to 9999,
  // 999999 is still t3 and 1000000 is the first t4, which has no upper end. Totals under base,
  // negative ones included, report nothing.
  for (const Case& c : {Case{999, 1000, ""}, Case{1000, 1000, "t1"}, Case{9999, 1000, "t1"},
                        Case{10000, 1000, "t2"}, Case{999999, 1000, "t3"}, Case{1000000, 1000, "t4"},
                        Case{50000000, 1000, "t4"}, Case{9, 10, ""}, Case{10, 10, "t1"}, Case{100, 10, "t2"},
                        Case{10000, 10, "t4"}, Case{-5, 10, ""}}) {
    // One set serves all the cases, so the list is emptied to count this call's report alone.
    set.reported.clear();
    set.ReportProgress(ids, c.total, c.base);
    if (*c.expected == '\0') {
      EXPECT_TRUE(set.reported.empty()) << c.total;
    } else {
      ASSERT_EQ(set.reported.size(), 1u) << c.total;
      EXPECT_EQ(set.reported[0], c.expected) << c.total;
    }
  }
}

TEST(AchievementSetTest, CheckProgressReadsTheSevenTotals) {
  ScopedDeviceStorage storage;
  AchievementSet set;
  set.ID_Exp = {"e1", "e2", "e3", "e4"};
  set.ID_Flips = {"f1", "f2", "f3", "f4"};
  set.ID_Money = {"m1", "m2", "m3", "m4"};
  // 12000 exp falls in the second tier, 10 flips just reach the first, and 999 money is short of
  // its first tier, so no "m" id may appear.
  ProgressStore::SetInt("exp", 12000);
  ProgressStore::SetInt("trick_Flips", 10);
  ProgressStore::SetInt("money", 999);
  set.CheckProgress();
  EXPECT_EQ(set.reported, (std::vector<std::string>{"e2", "f1"}));
}

TEST(AchievementSetTest, ReporterAnswerIsOnlyLoggedAndInstanceFollowsTheComponent) {
  std::vector<std::string> sent;
  {
    // The inner block destroys the set before the last check, which expects instance to be null
    // again; sent lives outside it so the count survives.
    AchievementSet set;
    EXPECT_EQ(AchievementSet::instance, &set);
    set.reporter = [&](const std::string& id, double progress, std::function<void(bool)> done) {
      EXPECT_EQ(progress, 100.0);
      sent.push_back(id);
      done(false);
    };
    set.FistBlood();
    set.FistBlood();  // nothing remembers: it reports again
  }
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(AchievementSet::instance, nullptr);
}

}  // namespace

#include "platform/engine.h"
#include "platform/game_services/LocalGameServices.h"

namespace {

// The shipped menu holds the achievements with their ids from content; the
// leaderboard is shown and fed through the game services.
TEST(AchievementSetTest, MenuSceneCarriesTheIdsAndTheLeaderboardReportsTheRunningTotal) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  auto services = std::make_shared<LocalGameServices>();
  GameServices::Install(services);
  services->Authenticate(nullptr);
  ASSERT_TRUE(SceneManager::LoadScene("menu"));
  Engine::StepFrames(1);
  AchievementSet* set = AchievementSet::instance;
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->ID_Exp, (AchievementSet::Tiers{"dustline.ach.exp.1", "dustline.ach.exp.2", "dustline.ach.exp.3",
                                                 "dustline.ach.exp.4"}));
  EXPECT_EQ(set->idLeaderboard, "dustline.board.main");

  set->ShowLeaderboard();
  ASSERT_EQ(services->ScreensShown().size(), 1u);
  EXPECT_EQ(services->ScreensShown()[0], "leaderboard:dustline.board.main");
  set->SetScoreLeaderboard(40);
  // The scores add up in the store under "Leader1S", so 40 and then 2 must send 42 to the board,
  // not 2.
  set->SetScoreLeaderboard(2);
  Engine::StepFrames(2);
  EXPECT_EQ(ProgressStore::GetInt("Leader1S", 0), 42);
  ASSERT_FALSE(services->Scores().empty());
  EXPECT_EQ(services->Scores().back().score, 42);
  EXPECT_EQ(services->Scores().back().leaderboardId, "dustline.board.main");
  GameServices::Uninstall();
}

}  // namespace
