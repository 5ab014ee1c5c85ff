// The run controller's end-of-run bookkeeping: distance, record, reward and
// experience, banking, the doubled reward, the crash delay, trick money over a
// continue and a restart, and one ending per attempt.

#include "RunFixture.h"

#include "shop/RewardWorking.h"

#include "run/CheckPoint.h"

#include <climits>

namespace {

// One ended run and what CheckRecord must make of it: the first fields are set up before the call,
// the four integers are compared after it.
struct RecordCase {
  const char* name;
  float carX;
  bool finished;
  const char* booster;
  int distance, reward, exp, shownMoneyBonus;
};
// A failing case names itself, not its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class CheckRecordTest : public RunFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(CheckRecordTest, RewardFromDistanceTricksAndFinish) {
  const RecordCase& c = GetParam();
  if (*c.booster) ChooseBonus(c.booster);
  PlaceCar(c.carX);
  level->rewardTrick = 300;
  level->rewardTrickTemp = 40;
  // Trick money has to be set before this call, because the live reward includes it: 250 + 300 +
  // 40 = 590.
  level->rewardRealtime = level->ComputeRewardRealtime(c.carX);
  level->isFinish = c.finished;
  level->CheckRecord();
  EXPECT_EQ(level->distance, c.distance);
  EXPECT_EQ(level->reward, c.reward);
  EXPECT_EQ(level->exp, c.exp);
  EXPECT_EQ(level->rewardMoneyBonusFinish, c.shownMoneyBonus);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
}

// Experience is 0.4 of the distance plus 1000 for a finish: 100 + 1000 = 1100. The booster doubles
// the totals, finish bonus included: (590 + 1000) x 2 = 3180 and 1100 x 2 = 2200.
INSTANTIATE_TEST_SUITE_P(
    Runs, CheckRecordTest,
    ::testing::Values(
        // 250.7 m with 300 banked and 40 unbanked trick money: 590 live, 1000 finish bonus.
        RecordCase{"Finished", 250.7f, true, "", 250, 1590, 1100, 1000},
        RecordCase{"NotFinished", 250.7f, false, "", 250, 590, 100, 0},
        RecordCase{"MoneyBooster", 250.7f, true, "Money", 250, 3180, 2200, 2000},
        // Behind the start: the distance is cut toward zero, and so is 0.4 x -3.
        RecordCase{"BehindStart", -3.9f, false, "", -3, 337, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunFixture, WorkedExampleBanksMoneyAndExperience) {
  PlaceCar(250.7f);
  ProgressStore::SetInt("money", 10);
  ProgressStore::SetInt("exp", 5);
  level->rewardTrick = 300;
  level->rewardTrickTemp = 40;
  level->rewardRealtime = level->ComputeRewardRealtime(250.7f);
  EXPECT_EQ(level->rewardRealtime, 590);
  level->isFinish = true;
  // CheckRecord works out reward and experience and must come before SaveResult, which adds them
  // to the stored totals: 10 + 1590 = 1600 and 5 + 1100 = 1105.
  level->CheckRecord();
  level->SaveResult();
  EXPECT_EQ(ProgressStore::GetInt("money"), 1600);
  EXPECT_EQ(ProgressStore::GetInt("exp"), 1105);
  EXPECT_EQ(ProgressStore::GetInt("record"), 250);
  EXPECT_EQ(ProgressStore::GetInt("sumDist"), 250);
}

// A negative distance never becomes a record, but it is still added to the running sums: 100 - 3 =
// 97 and 10 - 3 = 7. CheckRecord alone does this, without SaveResult.
TEST_F(RunFixture, EndingBehindTheStartLeavesRecordsAndLowersTotals) {
  ProgressStore::SetInt("record", 40);
  ProgressStore::SetInt("sumDist", 100);
  ProgressStore::SetInt("taskDistanceprogress", 10);
  PlaceCar(-3.9f);
  level->CheckRecord();
  EXPECT_EQ(level->distance, -3);
  EXPECT_EQ(ProgressStore::GetInt("record"), 40);
  EXPECT_EQ(ProgressStore::GetInt("record" + SceneManager::GetActiveScene().name), 0);
  EXPECT_EQ(ProgressStore::GetInt("sumDist"), 97);
  EXPECT_EQ(ProgressStore::GetInt("taskDistanceprogress"), 7);
}

// The sum is taken over magnitudes and capped at INT_MAX: 10 onto a stored -20 gives 30, and -7
// onto 3 gives 10. INT_MIN is the edge case, as its magnitude does not fit in an int.
TEST(LevelControllerBanking, StaysInsideTheStoredRange) {
  struct Case {
    int64_t amount;
    int stored;
    int expected;
  } cases[] = {{10, -20, 30}, {5, INT_MIN, INT_MAX}, {INT_MAX, 5, INT_MAX}, {-7, 3, 10}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(LevelController::BankedValue(c.amount, c.stored), c.expected) << c.stored;
}

TEST_F(RunFixture, DoubledRewardBanksTheRunOnceMorePerAdvert) {
  PlaceCar(100.0f);
  level->rewardRealtime = 100;
  level->CheckRecord();  // reward 100, exp 40
  // Pays the run's 100 money and 40 experience once; SaveResult then pays the same again, hence
  // 200 and 80.
  level->GetX2Reward();
  level->SaveResult();
  EXPECT_EQ(ProgressStore::GetInt("money"), 200);
  EXPECT_EQ(ProgressStore::GetInt("exp"), 80);
}

TEST_F(RunFixture, TwoTapsOnTheDoubledRewardWaitForOnePayout) {
  auto* ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
  PlaceCar(100.0f);
  level->rewardRealtime = 100;
  level->CheckRecord();
  level->x2Reward();
  level->x2Reward();
  ads->AdsFinished.Raise();  // one advert watched
  // One payout of 100. Two waiting handlers would have made it 200, and the run's own reward is
  // not in it because SaveResult is not called here.
  EXPECT_EQ(ProgressStore::GetInt("money"), 100);
  // The handler is gone after paying, so a later advert cannot pay this run again.
  EXPECT_FALSE(ads->AdsFinished.Contains(level, "GetX2Reward"));
}

TEST_F(RunFixture, CrashTakesTheRecordOnceAndOpensTheResultASecondLater) {
  PlaceCar(50.0f);
  Engine::StepFrames(1);  // starts: the controller finds no catalogue car and keeps ours
  // The attempt has to be claimed as ended first; the crash flag then makes the next frame take
  // the record and start the delay.
  ASSERT_TRUE(level->TryEndRun(RunEnd::Crash));
  level->crash = true;
  Engine::StepFrames(1);
  EXPECT_TRUE(level->checkR);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
  level->crash = true;  // a second crash flag during the delay
  Engine::RunSeconds(0.5);
  EXPECT_FALSE(level->resultShown);
  // 0.5 + 0.6 = 1.1 seconds since the record was taken, just past the delay. Had the second flag
  // restarted it, the result would still be closed.
  Engine::RunSeconds(0.6);
  EXPECT_TRUE(level->resultShown);
  EXPECT_FALSE(level->crash);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
}

// Trick money waits in rewardTrickTemp until a checkpoint moves it to rewardTrick, while a coin
// goes to rewardTrick at once: 100 + 20 = 120 banked, 50 waiting.
TEST_F(RunFixture, TrickMoneyAcrossContinueAndRestart) {
  GameObject* cp = GameObject::Create("Checkpoint");
  level->SaveTrickOnAction(100, false);  // a trick before the checkpoint
  level->SaveRewardTricksOnCheckpoint(cp);
  level->SaveRewardTricksOnCheckpoint(cp);  // banked once
  level->SaveTrickOnAction(50, false);      // a trick after it
  level->SaveTrickOnAction(20, true);       // a coin
  EXPECT_EQ(level->rewardTrick, 120);
  EXPECT_EQ(level->rewardTrickTemp, 50);

  // A continue from a checkpoint keeps what is banked and drops the 50 earned since.
  level->ResetRewardCheckpointsList(cp);  // continue
  EXPECT_EQ(level->rewardTrick, 120);
  EXPECT_EQ(level->rewardTrickTemp, 0);

  // A null checkpoint means starting over: banked money and the list of checkpoints already paid
  // are both cleared.
  level->ResetRewardCheckpointsList(nullptr);  // restart
  EXPECT_EQ(level->rewardTrick, 0);
  EXPECT_TRUE(level->rewardCheckpoints.empty());
}

// The first ending wins. Later ones must change neither the result nor the count of ended
// attempts, which goes up for a finish as well as for a crash.
TEST_F(RunFixture, AnAttemptEndsOnceWhicheverWayComesSecond) {
  PlaceCar(120.0f);
  GameObject* finishObject = GameObject::Create("Finish");
  auto* finish = finishObject->AddComponent<CheckPoint>();
  finish->EndArea = true;
  finish->isFinish = true;
  GameObject* fallObject = GameObject::Create("Fall");
  auto* fall = fallObject->AddComponent<CheckPoint>();
  fall->Fall = true;

  finish->Enter(nullptr, nullptr, 0, true);
  EXPECT_EQ(level->runEnd, RunEnd::Finish);
  EXPECT_TRUE(level->isFinish);
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
  const std::string endKey = SceneManager::GetActiveScene().name + "EndTaskprogress";
  EXPECT_EQ(ProgressStore::GetInt(endKey), 1);

  fall->Enter(nullptr, nullptr, 0, true);  // a death zone after the finish
  EXPECT_TRUE(level->isFinish);
  // The ignored zone is not used up, so it stays active.
  EXPECT_TRUE(fall->active);
  EXPECT_FALSE(level->TryEndRun(RunEnd::NoFuel));
  EXPECT_EQ(ProgressStore::GetInt("deadTaskprogress"), 1);
  EXPECT_EQ(level->whyEnd, "finish");
}

TEST_F(RunFixture, EmptyTankEndsTheRunAfterTwoSeconds) {
  VehicleRules* car = PlaceCar(30.0f);
  Engine::StepFrames(1);
  car->fuel = -1;
  car->throttleInput = 1;
  Engine::RunSeconds(1.9);
  EXPECT_FALSE(level->IsRunEnded());
  EXPECT_EQ(car->throttleInput, 0);
  Engine::RunSeconds(0.2);
  EXPECT_EQ(level->runEnd, RunEnd::NoFuel);
  EXPECT_EQ(level->whyEnd, "endFuel");
  EXPECT_TRUE(level->resultShown);
}

}  // namespace
