// Location quests (flips, cargo health over hits and a continue, push objects,
// locations without a quest) and medals (their sums with and without the
// "Money" booster, only at a finish, their rows and the HUD bar).

#include "UiFixture.h"

#include "core/AllData.h"
#include "run/FlipController.h"
#include "run/HealthController.h"
#include "run/KeyController.h"
#include "run/KeyObj.h"
#include "run/LocationQuest.h"
#include "run/StepInterpolation.h"
#include "run/TrickDetect.h"
#include "run/UI_Medals_Item.h"

namespace {

// Drives the quest and medal code directly on the shared UI fixture. For the quests carried by a
// car, the location is set first, then the car is placed, then LocationQuest::SetupQuest arms the
// quest, and the outcome is read from the HUD and level->isFinishQuest. The medal tests swap the
// medal table for three known rows and write the trick results by hand, so the pay can be worked
// out exactly. Both groups share the fixture's level and ui objects, which the tested code changes
// in place.
struct QuestWorld : UiFixture {
  GameObject* flipsParent = nullptr;
  GameObject* hpParent = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    flipsParent = GameObject::Create("Flips");
    hpParent = GameObject::Create("HP");
    level->questParent_Flips = flipsParent;
    level->questParent_HP = hpParent;
    Engine::StepFrames(1);  // the run controller's start is over before the quest cars come
  }
  // SetupQuest is handed just the level, so the car has to be reachable through level->car. A
  // second call replaces that pointer, which the continue test relies on.
  VehicleRules* Car() {
    VehicleRules* car = PlaceCar(0);
    level->car = car;
    return car;
  }
};

TEST_F(QuestWorld, FlipsCountUpToTheTargetAndNoFurther) {
  SetLocation(QuestType::Flips, 3);
  Car();
  LocationQuest::SetupQuest(*level);
  FlipController* flips = FlipController::instance;
  ASSERT_NE(flips, nullptr);
  EXPECT_TRUE(flipsParent->ActiveSelf());
  EXPECT_FALSE(hpParent->ActiveSelf());
  EXPECT_EQ(ui->txt_flips->text, "0/3");
  // The fourth flip goes past the target of 3: the text stays at 3/3 and the quest stays done.
  struct Step {
    const char* shown;
    bool done;
  } steps[] = {{"1/3", false}, {"2/3", false}, {"3/3", true}, {"3/3", true}};
  for (const Step& step : steps) {
    flips->AddFlip();
    EXPECT_EQ(ui->txt_flips->text, step.shown);
    EXPECT_EQ(level->isFinishQuest, step.done) << step.shown;
  }
  EXPECT_TRUE(ui->win_Quest->ActiveSelf());  // the start window
}

TEST_F(QuestWorld, CargoLosesHealthWithHitsAndBurstsAtZero) {
  SetLocation(QuestType::HP, 100, 2);
  VehicleRules* car = Car();
  LocationQuest::SetupQuest(*level);
  HealthController* cargo = car->gameObject->GetComponent<HealthController>();
  ASSERT_NE(cargo, nullptr);
  // The location's last argument scales the damage: this hit costs 12.5 * 2 = 25, so 100 drops to
  // 75.
  cargo->Hit(12.5f);
  EXPECT_EQ(cargo->hp, 75);
  EXPECT_EQ(ui->txt_hp->text, "75%");
  cargo->Finish();
  EXPECT_TRUE(level->isFinishQuest);
  // Four more hits cost 4 * 25 = 100 against the 75 left, so text and bar must stop at zero
  // instead of showing -25.
  for (int i = 0; i < 4; ++i) cargo->Hit(12.5f);
  EXPECT_EQ(ui->txt_hp->text, "0%");
  EXPECT_EQ(ui->img_hp->fillAmount, 0);
  // Finish judges the cargo anew, so the success recorded at 75% has to be taken back.
  cargo->Finish();
  EXPECT_FALSE(level->isFinishQuest);
}

TEST_F(QuestWorld, CargoKeepsItsHealthOverAContinue) {
  SetLocation(QuestType::HP, 100, 2);
  VehicleRules* car = Car();
  LocationQuest::SetupQuest(*level);
  car->gameObject->GetComponent<HealthController>()->Hit(30);  // 40 % left
  // Saving has to happen while the old car still exists, because the health lives in a component
  // on that car.
  LocationQuest::SaveQuestTemp(*level);
  Object::Destroy(car->gameObject);
  Engine::StepFrames(1);
  VehicleRules* next = Car();
  // Unlike SetupQuest, this arms the new car's cargo with the saved 40 rather than the full 100.
  LocationQuest::SetupQuestLastCP(*level);
  HealthController* cargo = next->gameObject->GetComponent<HealthController>();
  ASSERT_NE(cargo, nullptr);
  EXPECT_EQ(cargo->hp, 40);
  EXPECT_EQ(ui->txt_hp->text, "40%");
}

TEST_F(QuestWorld, APushObjectCompletesOnlyWhenItIsTheBall) {
  SetLocation(QuestType::Push, 1);
  GameObject* push = GameObject::Create("Push");
  // The plain crate goes first because both passes share level->isFinishQuest: a true left by the
  // ball would carry over into the crate's check.
  for (bool football : {false, true}) {
    auto* object = GameObject::Create("Crate", push->transform)->AddComponent<HealthController>();
    object->isFootball = football;
    // The test never sets isPush; the component has worked it out for itself by the time this
    // frame is over.
    Engine::StepFrames(1);
    EXPECT_TRUE(object->isPush);
    object->Hit(500);  // pushables take no damage
    EXPECT_EQ(object->hp, object->hpMax);
    object->Finish();
    EXPECT_EQ(level->isFinishQuest, football);
  }
}

TEST_F(QuestWorld, WithoutAQuestNoParentShowsAndTheCarCarriesNoCargo) {
  SetLocation(QuestType::None, 0);
  // Switched on by hand, so the later check shows that SetupQuest hides it and not that it was
  // hidden already.
  flipsParent->SetActive(true);
  VehicleRules* car = Car();
  car->gameObject->AddComponent<HealthController>();
  LocationQuest::SetupQuest(*level);
  // A destroyed component can linger until the frame ends, so the car is looked at after one has
  // passed.
  Engine::StepFrames(1);
  EXPECT_FALSE(flipsParent->ActiveSelf());
  EXPECT_EQ(car->gameObject->GetComponent<HealthController>(), nullptr);
  EXPECT_FALSE(ui->win_Quest->ActiveSelf());
}

TEST_F(QuestWorld, KeysCountOnceEachAndComeBackAtARestart) {
  SetLocation(QuestType::Keys, 5);
  ui->go_keys = Element("Keys", ui->transform, false);
  ui->txt_keys = Widget<Text>("KeysText", ui->transform);
  VehicleRules* car = Car();
  car->gameObject->name = "MiJCar(Clone)";
  std::vector<KeyObj*> keys;
  for (int i = 0; i < 4; ++i) keys.push_back(GameObject::Create("Key")->AddComponent<KeyObj>());
  LocationQuest::SetupQuest(*level);
  Engine::RunSeconds(1.1);  // the keys register with the counter a second after they start
  ASSERT_NE(KeyController::instance, nullptr);
  EXPECT_EQ(KeyController::instance->list_Keys.size(), 4u);
  GameObject* sphere = GameObject::Create("Sphere_s1");
  // Wearing the player's tag, the sphere has to be turned away on something other than the tag.
  sphere->tag = "Player";
  keys[0]->Enter(sphere);  // a detached collision sphere is no car
  keys[0]->Enter(car->gameObject);  // nor is a body without the car's frame smoother
  EXPECT_EQ(ui->txt_keys->text, "0/5");
  // The same car counts from here on, which shows that the refusal above hung on this component
  // and not on its name.
  car->gameObject->AddComponent<StepInterpolation>();
  for (KeyObj* key : keys) key->Enter(car->gameObject);
  EXPECT_EQ(ui->txt_keys->text, "4/5");
  EXPECT_FALSE(level->isFinishQuest);  // only four of five keys are there
  EXPECT_FALSE(keys[2]->gameObject->ActiveSelf());
  // Setting up again must zero the count and also switch the collected keys back on; otherwise the
  // restarted run would have nothing to collect.
  LocationQuest::SetupQuest(*level);  // a restart
  EXPECT_EQ(ui->txt_keys->text, "0/5");
  EXPECT_TRUE(keys[2]->gameObject->ActiveSelf());
}

// The three targets are chosen around the results in CarWithTricks: flips at 2 of 2 are exactly
// reached, crates at 4 of 3 are beyond, and two wheels at 15 of 30 stay half way and pay nothing.
struct MedalWorld : UiFixture {
  TrickDetect* detect = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    AllData* data = GameObject::Create("AllData")->AddComponent<AllData>();
    // Rows already in the table would add to the sums and shift the index Medals[2] used below.
    data->Medals.clear();
    data->Medals.push_back(Medal(TrickType::Flips, 2, 10, 100));
    data->Medals.push_back(Medal(TrickType::Crates, 3, 5, 50));
    data->Medals.push_back(Medal(TrickType::TwoWheels, 30, 1, 1));
    ui->img_MedalBestProgress = GameObject::Create("Bar")->AddComponent<Image>();
    ui->img_MedalBestProgress->fillAmount = 0;
  }
  // Experience comes before money in the arguments: the flips row gives 10 and 100.
  static std::shared_ptr<MedalData> Medal(TrickType trick, int target, int e, int m) {
    auto medal = std::make_shared<MedalData>();
    medal->trick = trick;
    medal->valMax = target;
    medal->reward_Exp = e;
    medal->reward_Money = m;
    medal->displayName = "Medal";
    return medal;
  }
  VehicleRules* CarWithTricks() {
    VehicleRules* car = PlaceCar(10);
    detect = car->gameObject->AddComponent<TrickDetect>();
    Engine::StepFrames(1);
    detect->InitTricks();
    // Written after InitTricks, so that setting the tricks up cannot overwrite them.
    detect->trick_Flips->statResult = 2;
    detect->trick_Crates->statResult = 4;
    detect->trick_TwoWheels->statResult = 15;
    return car;
  }
};

TEST_F(MedalWorld, EveryReachedMedalPaysAndTheMoneyBoosterPaysTwice) {
  // The two reached medals give 10 + 5 = 15 experience and 100 + 50 = 150 money; the "Money" row
  // doubles both. It runs last, so its booster cannot touch the plain row.
  struct Case {
    const char* booster;
    int exp, money;
  } cases[] = {{"", 15, 150}, {"Money", 30, 300}};
  for (const Case& c : cases) {
    if (*c.booster) {
      BonusController* bonuses = ChooseBonus(c.booster);
      Engine::StepFrames(1);
      bonuses->Choose(c.booster);
    }
    CarWithTricks();
    // Both passes use the same level, so the totals are zeroed to leave this pass's pay alone in
    // them.
    level->reward = level->exp = level->rewardMoneyOriginal = level->rewardExpOriginal = 0;
    ui->OpenMedalsWindow();
    EXPECT_EQ(level->exp, c.exp) << c.booster;
    EXPECT_EQ(level->reward, c.money) << c.booster;
    EXPECT_EQ(level->rewardMoneyOriginal, c.money);
    EXPECT_TRUE(ui->win_Medals->ActiveSelf());
  }
}

class MedalEnding : public MedalWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(MedalEnding, OnlyAFinishPaysMedals) {
  const bool finish = GetParam();
  VehicleRules* car = CarWithTricks();
  EnterCheckpoint(true, finish, false, car->gameObject);
  Engine::StepFrames(2);
  ASSERT_TRUE(ui->endGame);
  EXPECT_EQ(ui->win_Medals->ActiveSelf(), finish);
  // Money shown beyond the distance and tricks: the medals' 150 at the finish only.
  EXPECT_EQ(level->rewardMoneyOriginal - level->rewardRealtime, finish ? 150 : 0);
  ui->EndGame(finish);  // the run controller opening the same result again pays nothing more
  EXPECT_EQ(level->rewardMoneyOriginal - level->rewardRealtime, finish ? 150 : 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, MedalEnding, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Finish" : "NoFinish");
                         });

TEST_F(MedalWorld, RowsAndTheHudBarShowProgress) {
  CarWithTricks();
  // With flips and crates emptied, two wheels at 15 / 30 = 0.5 is the furthest medal.
  detect->trick_Flips->statResult = 0;
  detect->trick_Crates->statResult = 0;
  const auto& twoWheels = *AllData::Instance->Medals[2];
  EXPECT_FLOAT_EQ(UI_Medals_Item::Progress(twoWheels), 0.5f);
  detect->AddStat(TrickType::Crates, 1);  // any addition refreshes the bar
  // The bar was set to 0 in SetUp, so reaching 0.5 shows that AddStat refreshed it.
  EXPECT_GE(ui->img_MedalBestProgress->fillAmount, 0.5f);
}

}  // namespace
