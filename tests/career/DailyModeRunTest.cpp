// The daily run's rules on small worlds: one end per run, the set-up that must
// not come after it, each mode's frame rule and result, the hazards, the HUD's
// needles and lamp, the fuel pause and the ticket advert.

#include "career/Cargo.h"
#include "career/CrashObj.h"
#include "career/DailyModeController.h"
#include "career/DailyMode_Cargo.h"
#include "career/DailyMode_Checkpoint.h"
#include "career/DailyMode_Danger.h"
#include "career/DailyMode_Gravity.h"
#include "career/DailyMode_LevelController.h"
#include "career/DailyMode_Weather.h"
#include "career/UI_DailyModeItem.h"
#include "career/UI_DailyModeResult.h"
#include "career/UI_DailyMode_Game.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "run/Ball.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Each case builds a small world, starts a daily run and reads what the rules made of it. The
// fixture empties the store and adds the level controller and the service; a case then picks its
// mode with Today, may add that mode's rule object, and calls Play to put the car in. After that
// it either lets engine time pass or calls Setup, Step and Finish on the rule itself, so that
// timers move by exact amounts. Outcomes are read from the service, the result window's texts, the
// physics gravity and the store.
constexpr const char* kCarTemplate = R"({"name": "TestModeCar", "tag": "Player", "components": [
  {"type": "Rigidbody", "mass": 1000, "useGravity": false}, {"type": "BoxCollider", "size": [2, 1, 4]},
  {"type": "VehicleRules"}, {"type": "DailyMode_Car"}]})";

class DailyModeRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service loads its state from this store, so progress or tickets left by an earlier case
    // would change which run starts here.
    ProgressStore::DeleteAll();
    // The same name stands in the template text and in the car field that Today fills, and the
    // three must stay equal for the mode's car to be found.
    ContentLoader::DefineTemplate("TestModeCar", kCarTemplate);
    respawn = GameObject::Create("Respawn");
    level = GameObject::Create("DailyMode")->AddComponent<DailyMode_LevelController>();
    level->tr_Respawn = respawn->transform;
    service = GameObject::Create("DailyModes")->AddComponent<DailyModeController>();
  }
  void TearDown() override { ProgressStore::DeleteAll(); }

  // Today is a mode of `type` (progress target 10); the service loaded.
  void Today(DailyModeType type) {
    auto mode = std::make_shared<DailyModeData>();
    mode->mode = type;
    mode->Id = "dm_test";
    mode->car = "TestModeCar";
    mode->ticketsAdd = 3;
    mode->progressMax = 10;
    // The list holds this one mode and must be filled before LoadData, which picks today's mode
    // from it.
    service->dailyModes = {mode};
    service->LoadData();
  }
  // Play tapped: the mode car at the respawn, the rules 2 s later.
  void Play() {
    // A failed ASSERT here leaves only this helper, not the calling test. The rules' own set-up is
    // still 2 s away on return, so a case can end the run before it or step past it.
    service->PlayGame();
    ASSERT_NE(DailyModeController::ModeCar(), nullptr);
  }
  UI_DailyModeResult* ResultWindow() {
    GameObject* window = GameObject::Create("Result");
    window->SetActive(false);
    auto* result = window->AddComponent<UI_DailyModeResult>();
    // The window writes into these objects, so all three texts and both images are hooked up
    // before the level controller gets the window.
    for (auto* text : {&result->txt_Result, &result->txt_Progress, &result->txt_Reason})
      *text = GameObject::Create("Text", window->transform)->AddComponent<Text>();
    result->img_progressCurr = GameObject::Create("Curr", window->transform)->AddComponent<Image>();
    result->img_progressNew = GameObject::Create("New", window->transform)->AddComponent<Image>();
    level->windowResult = result;
    return result;
  }
  static int Explosions() {
    int n = 0;
    // The rfind call with position 0 is a starts-with test, so "ExplosionBig" would count and
    // "BigExplosion" would not. Objects already marked destroyed are left out.
    for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>())
      if (p->gameObject->name.rfind("Explosion", 0) == 0 && !p->gameObject->IsDestroyed()) ++n;
    return n;
  }

  // Being a member, the world exists before SetUp creates objects in it and outlives TearDown. The
  // pointers below are plain references into it and are not deleted here.
  EngineWorld world;
  GameObject* respawn = nullptr;
  DailyMode_LevelController* level = nullptr;
  DailyModeController* service = nullptr;
};

TEST_F(DailyModeRunTest, TheFirstEndStandsAndTheSetUpNeverComesAfterIt) {
  Today(DailyModeType::Gravity);
  auto* gravity = GameObject::Create("Rule")->AddComponent<DailyMode_Gravity>();
  UI_DailyModeResult* result = ResultWindow();
  const Vector3 normal = Physics::Gravity();
  Engine::StepFrames(1);
  Play();
  // One second is short of the 2 s set-up, so the run ends while the set-up is still waiting.
  Engine::RunSeconds(1);
  // A crash and a finish in the same frame: only the crash counts.
  service->Finish(FinishType::Crash);
  service->Finish(FinishType::Finish);
  EXPECT_EQ(service->finishType, FinishType::Crash);
  EXPECT_EQ(result->txt_Reason->text, "crash");
  // This reaches 4 s after Play, so a set-up that was still pending would have changed gravity and
  // isMode by now.
  Engine::RunSeconds(3);
  EXPECT_FALSE(service->isMode);
  EXPECT_EQ(Physics::Gravity(), normal);
  EXPECT_FALSE(gravity->isSetup);
  // The lost run's air time still counts, once.
  EXPECT_EQ(result->txt_Result->text, std::to_string(service->Today()->progress));
}

TEST_F(DailyModeRunTest, GravityCountsAirTimeToTheEvenSecondAndPutsGravityBack) {
  Today(DailyModeType::Gravity);
  auto* gravity = GameObject::Create("Rule")->AddComponent<DailyMode_Gravity>();
  const Vector3 normal = Physics::Gravity();
  Engine::StepFrames(1);
  // Halves go to the even number: 7.5 gives 8, but 6.5 gives 6 where plain rounding up would give
  // 7.
  for (auto [air, result] : {std::pair{7.5f, 8}, {6.5f, 6}, {0.4f, 0}}) {
    gravity->Setup();
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -3.27f, 0}));
    // One rule object serves all three rounds, so the air time is cleared by hand to start each
    // from 0.
    gravity->timeInAir = 0;
    gravity->Step(air, false);
    // If this second counted, 6.5 would become 7.5 and give 8, and 0.4 would become 1.4 and give
    // 1. The first pair alone would not show it, as 8.5 also rounds to 8.
    gravity->Step(1, true);  // on the ground: no air time
    EXPECT_EQ(gravity->Finish(false), result) << air;
    EXPECT_EQ(Physics::Gravity(), normal);
  }
  // Left without its end (the menu from the pause): gravity goes back with the scene.
  gravity->Setup();
  // The destruction takes effect within this call, so gravity can be checked without stepping a
  // frame.
  Object::DestroyImmediate(gravity->gameObject);
  EXPECT_EQ(Physics::Gravity(), normal);
}

TEST_F(DailyModeRunTest, DangerWaitsOutItsGraceThenBangsAfterFiveSlowSeconds) {
  Today(DailyModeType::Danger);
  auto* danger = GameObject::Create("Rule")->AddComponent<DailyMode_Danger>();
  Engine::StepFrames(1);
  Play();
  // The speed is handed straight to the rule and no engine frame runs in between, so only these
  // calls move its timers.
  auto slowFor = [&](float seconds, float speed) {
    for (float t = 0; t < seconds; t += 0.1f) danger->Step(0.1f, speed);
  };
  slowFor(5.2f, 0);  // the grace
  EXPECT_TRUE(danger->isCanCheckSpeed);
  EXPECT_FALSE(service->isFinish);
  slowFor(4.9f, 10);
  // Without the restart, the 4.9 s before and the 4.9 s after would add up to 9.8 s and end the
  // run too early. Speed 40 is enough to restart the count, while 39 below is still slow.
  danger->Step(0.02f, 40);  // one frame at 40 starts the count again
  EXPECT_FLOAT_EQ(danger->timerBang, 5);
  slowFor(4.9f, 39);
  EXPECT_FALSE(service->isFinish);
  // Now 4.9 + 0.3 = 5.2 slow seconds have passed since the restart, which is over the limit of 5.
  slowFor(0.3f, 39);
  EXPECT_TRUE(service->isFinish);
  EXPECT_EQ(service->finishType, FinishType::Bang);
  EXPECT_EQ(DailyModeController::ModeCar()->GetComponent<VehicleRules>()->fuel, 0);
  Engine::StepFrames(1);
  EXPECT_EQ(Explosions(), 1);
}

TEST_F(DailyModeRunTest, LightningFlashesPauseAndFlashAgainOnTheBlend) {
  Today(DailyModeType::Weather);
  auto* weather = GameObject::Create("Rule")->AddComponent<DailyMode_Weather>();
  weather->camEffect = GameObject::Create("Cam")->AddComponent<ColorGrading>();
  // The wait between flashes is drawn at random, so a fixed seed keeps the case repeatable.
  Random::InitState(7);
  weather->Setup();
  EXPECT_FLOAT_EQ(weather->camEffect->blend, 0.1f);
  EXPECT_EQ(weather->camEffect->lut, "lut_storm");
  EXPECT_GE(weather->timer, 1);
  EXPECT_LE(weather->timer, 5);
  weather->timer = 0.05f;
  // Running out the wait and starting to rise take separate steps: the state is 0 after this one
  // and 1 after the next.
  weather->Step(0.1f);  // waiting runs out
  EXPECT_EQ(weather->boltState, 0);
  weather->Step(0.1f);
  EXPECT_EQ(weather->boltState, 1);
  // This is a reference to the effect's own field, so writing to it sets the brightness that the
  // next Step sees.
  float& blend = weather->camEffect->blend;
  blend = 0.6f;  // the first flash is up: its pause starts and is handled in the same frame
  weather->Step(0.1f);
  EXPECT_EQ(weather->boltState, 2);
  // With 0.15 left after a step of 0.1, the pause began at 0.25 and the same step already took its
  // time off.
  EXPECT_NEAR(weather->timer, 0.15f, 1e-5);
  weather->timer = 0;  // the pause is over: the second flash rises in the same frame
  const float before = blend;
  weather->Step(0.02f);
  EXPECT_EQ(weather->boltState, 3);
  // The flash rises by 10 per second while the fade takes 1 per second, so this step adds 0.2 -
  // 0.02 = 0.18.
  EXPECT_NEAR(blend, before + 10 * 0.02f - 0.02f, 1e-5);
  blend = 1.0f;
  weather->Step(0.02f);
  EXPECT_EQ(weather->boltState, 0);
  EXPECT_GE(weather->timer, 1);
  EXPECT_NEAR(blend, 0.98f, 1e-5);  // and it fades at 1 per second
}

TEST_F(DailyModeRunTest, CargoEndsOnlyWhenTheLastPieceIsLostAndCountsWhatArrives) {
  Today(DailyModeType::Cargo);
  auto* cargo = GameObject::Create("Rule")->AddComponent<DailyMode_Cargo>();
  Engine::StepFrames(1);
  Play();
  Engine::RunSeconds(1);
  EXPECT_FALSE(service->isFinish);  // no piece in the scene: never NoCargo
  std::vector<Cargo*> pieces;
  for (int i = 0; i < 4; ++i) pieces.push_back(GameObject::Create("Piece")->AddComponent<Cargo>());
  Engine::StepFrames(1);
  // Set-up is called by hand to count the four pieces, which were created after the run began.
  cargo->Setup();
  EXPECT_EQ(cargo->cargosMax, 4);
  pieces[0]->SetFall();
  // A piece can be lost only once: the repeated call must leave three pieces, not two.
  pieces[0]->SetFall();
  EXPECT_EQ(cargo->cargos.size(), 3u);
  EXPECT_EQ(cargo->Finish(true), 3);
  // A lost run brings in nothing, even with three pieces still aboard.
  EXPECT_EQ(cargo->Finish(false), 0);
  for (Cargo* p : pieces) p->SetFall();
  Engine::StepFrames(1);
  EXPECT_EQ(service->finishType, FinishType::NoCargo);
}

TEST_F(DailyModeRunTest, InFootballOnlyTheBallScores) {
  Today(DailyModeType::Football);
  Engine::StepFrames(1);
  Play();
  auto* goal = GameObject::Create("Goal")->AddComponent<DailyMode_Checkpoint>();
  goal->isFinish = true;
  Collider* carBody = DailyModeController::ModeCar()->GetComponent<Collider>();
  // The trigger is called directly, so no physics contact is needed; the car's own body must leave
  // the run open.
  goal->OnTriggerEnter(*carBody);
  EXPECT_FALSE(service->isFinish);
  GameObject* ball = GameObject::Create("Ball");
  ball->AddComponent<Ball>();
  goal->OnTriggerEnter(*ball->AddComponent<SphereCollider>());
  EXPECT_TRUE(service->isFinish);
  EXPECT_EQ(service->finishType, FinishType::Finish);
}

TEST_F(DailyModeRunTest, AHazardThatBreaksOnContactExplodesTwiceAndEndsTheRun) {
  Today(DailyModeType::Survival);
  Engine::StepFrames(1);
  Play();
  auto* hazard = GameObject::Create("Hazard")->AddComponent<CrashObj>();
  hazard->isDestroyOnCollide = true;
  hazard->Hit(true, Vector3{3, 1, 0});
  Engine::StepFrames(1);
  EXPECT_EQ(service->finishType, FinishType::Crash);
  EXPECT_LE(DailyModeController::ModeCar()->GetComponent<VehicleRules>()->fuel, 0);
  // A breaking hazard leaves two explosions, where the bang of the danger mode leaves one.
  EXPECT_EQ(Explosions(), 2);
  EXPECT_EQ(Object::FindObjectOfType<CrashObj>(), nullptr);
  // Swinging: 0 up to the length and back; a length of 0 stays put.
  EXPECT_FLOAT_EQ(CrashObj::PingPong(3, 8), 3);
  // The swing turns at 8, so 10 is 2 past the end and gives 8 - 2 = 6. A full swing is 16 long, so
  // 17 gives 1.
  EXPECT_FLOAT_EQ(CrashObj::PingPong(10, 8), 6);
  EXPECT_FLOAT_EQ(CrashObj::PingPong(17, 8), 1);
  EXPECT_FLOAT_EQ(CrashObj::PingPong(5, 0), 0);
}

TEST_F(DailyModeRunTest, HudNeedlesLampAndResultFills) {
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::FuelAngle(60, 60), -190);
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::FuelAngle(0, 60), -70);
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::FuelAngle(-3, 60), -70);
  // A tank of size 0 reads as empty, so the angle never comes from a division by zero.
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::FuelAngle(10, 0), -70);
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::SpeedAngle(0), -360);
  EXPECT_FLOAT_EQ(UI_DailyMode_Game::SpeedAngle(180), -620);
  // At exactly 12 of 60, a fifth of the tank, the lamp keeps its state; it changes only below or
  // above that.
  for (bool shown : {false, true}) EXPECT_EQ(UI_DailyMode_Game::LowFuelLamp(shown, 12, 60), shown);
  EXPECT_TRUE(UI_DailyMode_Game::LowFuelLamp(false, 11.9f, 60));
  EXPECT_FALSE(UI_DailyMode_Game::LowFuelLamp(true, 12.1f, 60));

  Today(DailyModeType::Circus);
  UI_DailyModeResult* result = ResultWindow();
  service->AddProgress(4);
  // The run adds 0, so both bars stand at 4 / 10 = 0.4.
  result->Setup(0);
  EXPECT_FLOAT_EQ(result->img_progressCurr->fillAmount, 0.4f);
  EXPECT_FLOAT_EQ(result->img_progressNew->fillAmount, 0.4f);
  EXPECT_EQ(result->txt_Progress->text, "4/10");

  auto* item = GameObject::Create("Item")->AddComponent<UI_DailyModeItem>();
  item->txt_Num = GameObject::Create("Num")->AddComponent<Text>();
  auto car = std::make_shared<CrateData_Item>();
  car->carOffline = "ArmyRover";
  car->num = 5;
  item->Setup(car, false);
  // A car is shown as one piece, whatever its num says.
  EXPECT_EQ(item->txt_Num->text, "x1");
}

TEST_F(DailyModeRunTest, NoFuelBurnsOnceTheModeIsSetUpAndBurnsAgainAfterIt) {
  Today(DailyModeType::Circus);
  Engine::StepFrames(1);
  Play();
  VehicleRules* rules = DailyModeController::ModeCar()->GetComponent<VehicleRules>();
  rules->fuel = 50;
  // This passes the 2 s set-up, which is what stops the fuel from burning.
  Engine::RunSeconds(2.5);
  ASSERT_TRUE(service->isMode);
  const float before = rules->fuel;
  rules->FuelStep(1, 1);
  EXPECT_EQ(rules->fuel, before);
  service->OnSceneLoaded("menu");  // the next scene load clears the run
  rules->FuelStep(1, 1);
  EXPECT_LT(rules->fuel, before);
}

TEST_F(DailyModeRunTest, OneTicketPerPaidAdvertAndNoneForAnotherPlacement) {
  Today(DailyModeType::Cargo);
  auto* ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
  const int start = service->tickets;
  service->Click_AD_Tickets();
  // If the second tap added another handler, the first payment below would give two tickets.
  service->Click_AD_Tickets();
  ads->RewardedFinished();
  ads->RewardedFinished();  // the handler took itself out with the first payment
  EXPECT_EQ(service->tickets, start + 1);
  EXPECT_EQ(ProgressStore::GetInt(DailyModeController::kTickets), start + 1);
  service->Click_AD_Tickets();
  // The placement changes after the tap, so the advert that finishes is not the ticket one and
  // pays nothing.
  ads->Placement = "rew_x2_pve";
  ads->RewardedFinished();
  EXPECT_EQ(service->tickets, start + 1);
}

TEST_F(DailyModeRunTest, PlayWithoutTicketsOffersThemAndLoadsNothing) {
  Today(DailyModeType::Cargo);
  service->tickets = 0;
  service->StartDailyMode();
  EXPECT_EQ(service->tickets, 0);
  // A count below zero is brought up to 0 by the refused start; a count of 0 stays and does not
  // drop to -1.
  service->tickets = -2;
  service->StartDailyMode();
  EXPECT_EQ(service->tickets, 0);
}

}  // namespace
