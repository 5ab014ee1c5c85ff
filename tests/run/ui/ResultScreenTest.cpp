// The result screen: the reason per ending, the finish banner, the continue
// offer and its countdown, the doubled reward, interstitials, the ways back to
// the menu, the quest panel and the best tricks.

#include "UiFixture.h"

#include "rewards/UI_Roulette.h"
#include "run/TrickDetect.h"

namespace {

// Plays out the end of a run and the ways on from it: continuing, doubling the reward, restarting
// or leaving. Many of the tests place a car, end the run by an empty tank or a checkpoint, let
// engine time pass and then read the windows and the progress store. Rewarded adverts are stepped
// by hand: x2 or Click_LastCP leaves a handler waiting, and ads->RewardedFinished sets it off. The
// waits matter, since the result can open some time after the run has ended.
struct EndingCase {
  const char* name;
  int ending;  // 0 empty tank, 1 head crash, 2 death zone, 3 finish
  const char* label;
  bool offer;
};
// A failing case names itself, not its bytes.
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class EndingLabels : public UiFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingLabels, EachEndingNamesItsReasonAndOffersWhatItShould) {
  const EndingCase& c = GetParam();
  VehicleRules* car = PlaceCar(40);
  // A well-filled tank keeps fuel from ending the run in the cases that test another reason.
  car->fuelMax = 50;
  car->fuel = 40;
  switch (c.ending) {
    case 0: car->fuel = -1; break;
    case 1:
      // What the crash sensor does when the head hits the ground.
      ASSERT_TRUE(level->TryEndRun(RunEnd::Crash));
      level->crash = true;
      level->whyEnd = "crash";
      break;
    case 2: EnterCheckpoint(false, false, true, car->gameObject); break;
    case 3: EnterCheckpoint(true, true, false, car->gameObject); break;
  }
  // Long enough for the finish banner's second to be over too, so one set of checks fits all four
  // endings.
  Engine::RunSeconds(2.5);
  ASSERT_TRUE(ui->endGame);
  EXPECT_EQ(Why(), c.label);
  // The screen has two reason labels, and the second must carry the same text.
  EXPECT_EQ(ui->whyEnd[1]->text, c.label);
  EXPECT_TRUE(ui->result->ActiveSelf());
  EXPECT_FALSE(ui->win_finish->ActiveSelf());
  EXPECT_TRUE(ui->btnX2->ActiveSelf());
  EXPECT_EQ(offer->go, c.offer);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingLabels,
                         ::testing::Values(EndingCase{"EmptyTank", 0, "endFuel", true},
                                           EndingCase{"HeadCrash", 1, "crash", true},
                                           EndingCase{"DeathZone", 2, "crash", true},
                                           EndingCase{"Finish", 3, "finish", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, TheFinishBannerStandsOneSecondBeforeTheResult) {
  VehicleRules* car = PlaceCar(100);
  EnterCheckpoint(true, true, false, car->gameObject);
  Engine::StepFrames(2);
  EXPECT_TRUE(ui->win_finish->ActiveSelf());
  EXPECT_FALSE(ui->result->ActiveSelf());
  // The banner is checked on both sides of its second: still up after 0.8 s and gone after 1.1 s.
  Engine::RunSeconds(0.8);
  EXPECT_FALSE(ui->result->ActiveSelf());
  Engine::RunSeconds(0.3);
  EXPECT_FALSE(ui->win_finish->ActiveSelf());
  EXPECT_TRUE(ui->result->ActiveSelf());
  EXPECT_FALSE(ui->win_GoCheckPoint->ActiveSelf());
}

TEST_F(UiFixture, ContinueOfferCountsDownShowsDeclineAfterThreeSecondsAndCloses) {
  VehicleRules* car = PlaceCar(40);
  EnterCheckpoint(false, false, true, car->gameObject);
  Engine::StepFrames(2);
  ASSERT_TRUE(offer->go);
  EXPECT_EQ(offer->timerText->text, "7");
  EXPECT_FALSE(offer->btnNot->ActiveSelf());
  Engine::RunSeconds(1.0);
  EXPECT_EQ(offer->timerText->text, "6");
  // This brings the wait to 2.95 s plus the two opening frames, just short of three; the next 0.1
  // s crosses it.
  Engine::RunSeconds(1.95);
  EXPECT_FALSE(offer->btnNot->ActiveSelf());
  Engine::RunSeconds(0.1);
  EXPECT_TRUE(offer->btnNot->ActiveSelf());
  // About 7.05 s in all, past the 7 the timer started from, so the offer has closed untouched and
  // the result takes its place.
  Engine::RunSeconds(4.0);
  EXPECT_FALSE(ui->win_GoCheckPoint->ActiveSelf());
  EXPECT_TRUE(ui->result->ActiveSelf());
}

TEST_F(UiFixture, NoContinueOfferOnTheFourthLevel) {
  SceneManager::LoadSceneFromText(R"({"name": "level_4", "objects": []})", "level_4");
  ASSERT_EQ(SceneManager::GetActiveScene().name, "level_4");
  GameObject* window = GameObject::Create("GoCheckPoint");
  // The window is inactive while its controller is attached, so that switching it on is what makes
  // the controller decide, with the level's name already in place. It then turns itself off again.
  window->SetActive(false);
  auto* levelOffer = window->AddComponent<UI_WinGoCheckPointController>();
  window->SetActive(true);
  EXPECT_FALSE(levelOffer->go);
  EXPECT_FALSE(window->ActiveSelf());
}

TEST_F(UiFixture, ContinueIsFreeWithoutAdvertsAndPaidOtherwise) {
  for (bool disableAds : {true, false}) {
    // Held as a Ref because the continue may already have removed the car; the test below checks
    // it before destroying anything.
    Ref<VehicleRules> car = PlaceCar(40);
    ProgressStore::SetBool("DisableAds", disableAds);
    EnterCheckpoint(false, false, true, car->gameObject);
    Engine::StepFrames(2);
    ASSERT_TRUE(ui->endGame);
    ui->Click_LastCP();
    // With adverts disabled the click alone resumes the run. Otherwise endGame stays set until the
    // advert has been watched.
    if (!disableAds) {
      EXPECT_TRUE(ui->endGame);  // waits for the advert
      EXPECT_EQ(ads->Placement, "rew_check_point");
      ads->RewardedFinished();
    }
    EXPECT_FALSE(ui->endGame) << disableAds;
    EXPECT_TRUE(ui->HUD->ActiveSelf());
    EXPECT_FALSE(ui->result->ActiveSelf());
    if (car) Object::Destroy(car->gameObject);  // the continue replaces the car
    Engine::StepFrames(2);
  }
}

TEST_F(UiFixture, TheDoubledRewardIsBankedOncePerAdvertHoweverOftenTapped) {
  VehicleRules* car = PlaceCar(100);
  car->fuel = -1;
  Engine::RunSeconds(2.2);
  ASSERT_TRUE(ui->endGame);
  // Taken before the taps, as the amount one paid advert should add to the store. The screen shows
  // the doubled sum, but the store receives this reward a single time.
  const int reward = level->reward;
  ASSERT_GT(reward, 0);
  ui->x2();
  ui->x2();  // a second tap after the advert block
  ads->RewardedFinished();
  EXPECT_EQ(ProgressStore::GetInt("money"), reward);
  EXPECT_TRUE(ui->textDoubled->ActiveSelf());
  EXPECT_FALSE(ui->btnX2->ActiveSelf());
  EXPECT_EQ(ui->reward->text, std::to_string(2 * level->rewardMoneyOriginal));
  ads->RewardedFinished();  // a later advert pays nothing more
  EXPECT_EQ(ProgressStore::GetInt("money"), reward);
}

TEST_F(UiFixture, AnUnpaidAdvertOfferIsNotPaidByTheNextOffersAdvert) {
  VehicleRules* car = PlaceCar(100);
  car->fuel = -1;
  Engine::RunSeconds(2.2);
  ASSERT_TRUE(ui->endGame);
  ui->x2();  // this advert never pays
  // The continue offer must replace the handler x2 left behind. If both stayed, the one finished
  // advert would bank money as well as resume the run.
  ui->Click_LastCP();
  ads->RewardedFinished();
  EXPECT_EQ(ProgressStore::GetInt("money"), 0);
  EXPECT_FALSE(ui->endGame);
}

TEST_F(UiFixture, AHandlerOfAGoneScreenIsNeverCalled) {
  VehicleRules* car = PlaceCar(100);
  car->fuel = -1;
  Engine::RunSeconds(2.2);
  ui->x2();
  Object::Destroy(ui->gameObject);
  Object::Destroy(level->gameObject);
  // The frame lets both destructions complete before the advert reports back. The handler then has
  // to be gone from AdsFinished, as it would otherwise run on destroyed objects.
  Engine::StepFrames(1);
  ads->RewardedFinished();
  EXPECT_EQ(ProgressStore::GetInt("money"), 0);
  EXPECT_EQ(ads->AdsFinished.Count(), 0u);
}

TEST_F(UiFixture, OneInterstitialAcrossAFinishAndARestart) {
  SetLocation(QuestType::None, 0);
  VehicleRules* car = PlaceCar(100);
  EnterCheckpoint(true, true, false, car->gameObject);
  Engine::StepFrames(2);
  EXPECT_EQ(ads->Placement, "int_loc_end");
  ui->ShowAds();  // the location timer's finish asks once more
  EXPECT_EQ(ads->Placement, "int_loc_end");
  ui->Restart();
  // Restart clears endGame but keeps showedAds, and that is what holds the count to one across
  // both.
  EXPECT_TRUE(ui->showedAds);
  EXPECT_EQ(ads->Placement, "int_loc_end");
  EXPECT_FALSE(ui->endGame);
}

TEST_F(UiFixture, LeavingForTheFirstTimeOpensTheRouletteWithoutItsButtons) {
  auto* roulette = GameObject::Create("RouletteService")->AddComponent<UI_Roulette>();
  ui->MenuOrRoulete();
  EXPECT_TRUE(ui->win_Roulette->ActiveSelf());
  EXPECT_FALSE(roulette->buttonAdsShown);
  EXPECT_FALSE(roulette->buttonCloseShown);
}

TEST_F(UiFixture, ADoneQuestPaysTwiceWithTheMoneyBooster) {
  BonusController* bonuses = ChooseBonus("Money");
  Engine::StepFrames(1);
  bonuses->Choose("Money");
  const LocationData& loc = SetLocation(QuestType::Flips, 3);
  // Starting from 10 shows that the quest's pay is added to what the run has earned, while
  // loc_task_money holds the quest's part alone.
  level->rewardMoneyOriginal = 10;
  ui->OpenQuestWindow(&loc, true, true, true);
  EXPECT_EQ(level->rewardMoneyOriginal, 10 + 2 * loc.quest_Money);
  EXPECT_EQ(level->loc_task_money, 2 * loc.quest_Money);
  UI_Quest* panel = ui->win_Quest2->GetComponent<UI_Quest>();
  EXPECT_TRUE(panel->go_Finished->ActiveSelf());
  EXPECT_EQ(panel->txt_desc->text, "Make 3 flips");
  EXPECT_TRUE(ProgressStore::GetBool("SuccessRace"));
}

TEST(QuestText, TheTargetReplacesTheOnlyPercent) {
  EXPECT_EQ(UI_Quest::DescriptionText("Collect % keys", 5), "Collect 5 keys");
  EXPECT_EQ(UI_Quest::DescriptionText("No target", 5), "No target");
  // Two percent signs leave it unclear which one is the target, so the text comes back unchanged.
  EXPECT_EQ(UI_Quest::DescriptionText("% of %", 5), "% of %");
}

TEST_F(UiFixture, OnlyTheTricksWithMoneyAreListed) {
  VehicleRules* car = PlaceCar(10);
  auto* detect = car->gameObject->AddComponent<TrickDetect>();
  Engine::StepFrames(1);
  detect->InitTricks();
  // One trick is given money, after InitTricks so that the setup cannot reset it. It takes the
  // first row, and the rows without a trick to show stay hidden.
  detect->trick_Crates->statResultReward = 12.5f;
  car->fuel = -1;
  Engine::RunSeconds(2.2);
  EXPECT_TRUE(ui->trick_1_GO->ActiveSelf());
  EXPECT_FALSE(ui->trick_2_GO->ActiveSelf());
  EXPECT_FALSE(ui->trick_3_GO->ActiveSelf());
  EXPECT_EQ(ui->trick_1_Val->text, "12.5");
}

}  // namespace
