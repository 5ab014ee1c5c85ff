// Trick detection: the one-second window, banking and its money, the first
// seconds of a car's life, best tricks, and the pop-up that banks them.

#include "UiFixture.h"

#include "run/TrickDetect.h"
#include "run/UI_RewardedAction.h"

namespace {

// Drives the detector and the pop-up by hand in lockstep, so a test chooses how many wheels touch
// the ground on each 1/60 s frame. Both pointers belong to engine objects and are not freed here.
struct TrickWorld : UiFixture {
  TrickDetect* detect = nullptr;
  UI_RewardedAction* popup = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    GameObject* p = GameObject::Create("Popup");
    popup = p->AddComponent<UI_RewardedAction>();
    popup->canvasGroup = p->AddComponent<CanvasGroup>();
    popup->canvasGroup->alpha = 0;
    VehicleRules* car = PlaceCar(0);
    detect = car->gameObject->AddComponent<TrickDetect>();
    Engine::StepFrames(1);  // Start registers the detector
  }
  // Starts counting at once; without it a test would first have to wait out the car's opening
  // seconds, as the first test does.
  void Begin() { detect->InitTricks(); }
  // Frames of `seconds` with `grounded` of four wheels on the ground.
  void Drive(int grounded, float seconds) {
    // The added half rounds to the nearest frame, so float error cannot lose one: 0.8 s gives 48
    // frames and 1.2 s gives 72.
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) Frame(grounded);
  }
  // One frame of measuring and of the pop-up.
  void Frame(int grounded = 4) {
    detect->MeasureStep(1.0f / 60, grounded, 4, false);
    popup->Step(1.0f / 60);
  }
};

TEST_F(TrickWorld, StatsBeforeCountingBeginsAreIgnoredAndProgressIsZero) {
  // A crate or a flip in the first seconds meets existing records and counts nothing.
  detect->AddStat(TrickType::Crates, 1);
  detect->AddStat(TrickType::Flips, 1);
  // Banking is called directly here, so the result does not depend on the pop-up.
  detect->trick_Flips->SaveStatAndReward();
  EXPECT_EQ(detect->trick_Flips->statResult, 0);
  EXPECT_EQ(TrickDetect::GetProgress(TrickType::Flips), 0);
  // Counting switches itself on within 3.1 s of engine time, after which the same two calls do
  // raise the progress.
  Engine::RunSeconds(3.1);
  EXPECT_TRUE(detect->isInit);
  detect->AddStat(TrickType::Flips, 1);
  detect->trick_Flips->SaveStatAndReward();
  EXPECT_EQ(TrickDetect::GetProgress(TrickType::Flips), 1);
}

TEST_F(TrickWorld, TwoWheelsBelowTheWindowIsDroppedAndAtItIsShownThenBanked) {
  Begin();
  Drive(2, 0.8f);  // never reaches its 1 s minimum inside one window
  EXPECT_EQ(popup->trick, nullptr);
  // These 66 frames outlast the one-second window, so the 48 frames gathered before are cleared
  // rather than carried into the next attempt.
  Drive(4, 1.1f);
  EXPECT_EQ(detect->trick_TwoWheels->statTemp, 0);

  popup->canvasGroup->alpha = 0.5f;
  Drive(2, 1.2f);
  ASSERT_EQ(popup->trick, detect->trick_TwoWheels.get());
  EXPECT_EQ(detect->trick_TwoWheels->statResult, 0);
  // Once the pop-up has faded in it banks the trick: 1.2 s at 1 per 0.1 s.
  Drive(4, 1.0f);
  // The tolerance is just over one frame (1/60 s is about 0.017), so a frame more or less at the
  // edge still passes.
  EXPECT_NEAR(detect->trick_TwoWheels->statResult, 1.2f, 0.02f);
  EXPECT_EQ(detect->trick_TwoWheels->statResultReward, 12);
  // Banked trick money lands in the temporary sum first; the final sum stays at 0 while the run
  // goes on.
  EXPECT_EQ(level->rewardTrickTemp, 12);
  EXPECT_EQ(level->rewardTrick, 0);
}

TEST_F(TrickWorld, ForceBelowItsMinimumIsDroppedWhileTheCountIsShown) {
  Begin();
  // One hit feeds two records, its force and the number of hits. The 70 frames that follow cover a
  // full window, so each record is judged against its own minimum.
  detect->AddCollision(9);
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_EQ(detect->trick_CollisionForce->statTemp, 0);
  EXPECT_EQ(detect->trick_CollisionNum->statTemp, 0);  // shown, then banked by the pop-up
  EXPECT_EQ(detect->trick_CollisionNum->statResult, 1);
  EXPECT_EQ(detect->trick_CollisionForce->statResult, 0);
}

// Ties go to the even neighbour: 2.5 pays 2 while 3.5 pays 4. Timed kinds pay per 0.1 s, so 2.0 s
// on two wheels pays 20, and 0.25 s of air is 2.5 units and pays 2.
TEST_F(TrickWorld, RewardForSaveRoundsHalvesToEven) {
  struct Case {
    TrickType type;
    float reward, value;
    int money;
  } cases[] = {
      {TrickType::TwoWheels, 1, 2.0f, 20}, {TrickType::Flips, 100, 1, 100}, {TrickType::Crates, 1, 2.5f, 2},
      {TrickType::Crates, 1, 3.5f, 4},     {TrickType::Air, 1, 0.25f, 2},   {TrickType::Money, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Trick t(c.type, c.reward, 1, detect);
    t.statTemp = c.value;
    EXPECT_EQ(t.rewardForSave(), c.money) << Trick::TypeKey(c.type) << " " << c.value;
  }
}

TEST_F(TrickWorld, BestTricksFallByMoneyWithTiesInKindOrder) {
  Begin();
  detect->trick_Flips->statResultReward = 50;
  detect->trick_Air->statResultReward = 50;
  detect->trick_Crates->statResultReward = 80;
  const auto best = detect->GetBestTricks();
  // The list keeps seven places whatever was earned; kinds without money leave null entries, so
  // callers must check before use.
  ASSERT_EQ(best.size(), 7u);
  EXPECT_EQ(best[0], detect->trick_Crates.get());
  EXPECT_EQ(best[1], detect->trick_Air.get());
  EXPECT_EQ(best[2], detect->trick_Flips.get());
  EXPECT_EQ(best[3], nullptr);
}

TEST_F(TrickWorld, ANewKindOnThePopupBanksTheOneShown) {
  Begin();
  detect->AddStat(TrickType::Crates, 2);
  popup->View(detect->trick_Crates.get(), detect);
  detect->AddStat(TrickType::Flips, 1);
  popup->View(detect->trick_Flips.get(), detect);
  EXPECT_EQ(detect->trick_Crates->statResult, 2);
  EXPECT_EQ(popup->trick, detect->trick_Flips.get());
}

TEST_F(TrickWorld, ASlowPopupEndsAfterTwoSecondsAndBanksItsTrick) {
  Begin();
  // Slow enough that the fade is still incomplete after two seconds, so it is the time limit and
  // not full visibility that banks the flip.
  popup->speedView = 0.3f;
  detect->AddStat(TrickType::Flips, 1);
  popup->View(detect->trick_Flips.get(), detect);
  // 122 frames, two more than the two-second limit needs.
  for (int i = 0; i < 60 * 2 + 2; ++i) popup->Step(1.0f / 60);
  EXPECT_LT(popup->canvasGroup->alpha, 0.99f);
  EXPECT_EQ(detect->trick_Flips->statResult, 1);
  EXPECT_EQ(level->rewardTrickTemp, 100);
}

TEST_F(TrickWorld, APopupOfAReplacedCarDoesNotTouchItsGoneRecords) {
  Begin();
  detect->AddStat(TrickType::Crates, 1);
  popup->View(detect->trick_Crates.get(), detect);
  // The pop-up still holds a record owned by this detector. It has to let go of it unbanked, hence
  // the null trick and the unchanged money below.
  Object::Destroy(detect->gameObject);
  Engine::RunSeconds(3);
  EXPECT_EQ(popup->trick, nullptr);
  EXPECT_EQ(level->rewardTrickTemp, 0);
}

TEST(TrickNames, EveryKindHasItsKeyAndOthersNone) {
  EXPECT_EQ(Trick::TypeKey(TrickType::TwoWheels), "trick_2wheels");
  EXPECT_EQ(Trick::TypeKey(TrickType::Flips), "trick_flips");
  EXPECT_EQ(Trick::TypeKey(static_cast<TrickType>(9)), "");
  EXPECT_EQ(UI_RewardedAction::ValueText(3.0f), "3");
  // The decimal is cut, not rounded: 2.56 shows as 2.5, and a whole value shows no decimal at all.
  EXPECT_EQ(UI_RewardedAction::ValueText(2.56f), "2.5");
}

}  // namespace
