// The endless level's builder with a stand-in car moved along x: the first
// blocks, joins, growth and removal thresholds, fuel-can points, the finish,
// leaving and restarting, and a road that depends only on its seed.

#include "RunFixture.h"

#include "platform/log.h"
#include "run/GenerateBlock.h"
#include "run/GenerateController.h"
#include "run/GeneratePoint.h"
#include "run/UI_Controller.h"

#include <string>
#include <vector>

namespace {

// A road block 100 long whose next block joins 100 along and 2 up, with one fuel point at 50.
std::string BlockJson(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "GenerateBlock", "connectPoint": {"ref": "Connect"}}],
    "children": [{"name": "Connect", "position": [100, 2, 0]},
                 {"name": "Point", "position": [50, 1, 0], "components": [{"type": "GeneratePoint"}]}]})";
}

void DefineBlocks() {
  for (const char* name : {"T_Start", "T_Road0", "T_Road1", "T_Road2", "T_Finish"})
    ContentLoader::DefineTemplate(name, BlockJson(name));
  ContentLoader::DefineTemplate("T_Can", R"({"name": "T_Can", "rotation": [0, 0, 30]})");
}

GenerateController* MakeBuilder(int seed, float distFinish) {
  DefineBlocks();
  auto* gen = GameObject::Create("Generator")->AddComponent<GenerateController>();
  gen->templateBlockStart = "T_Start";
  gen->templateBlockFinish = "T_Finish";
  gen->templatesBlockRoad = {"T_Road0", "T_Road1", "T_Road2"};
  gen->template_Fuel = "T_Can";
  gen->distFinish = distFinish;
  gen->seed = seed;
  return gen;
}

float LastConnectX(const GenerateController& gen) { return gen.currBlocks.back()->connectPoint->Position().x; }

// Moves the car so that the last connect point lies `ahead` in front of it, one frame.
void KeepAhead(GenerateController& gen, VehicleRules& car, float ahead) {
  car.transform->SetPosition(Vector3{LastConnectX(gen) - ahead, 0, 0});
  Engine::StepFrames(1);
}

struct EndlessTest : RunFixture {
  VehicleRules* car = nullptr;
  GenerateController* gen = nullptr;

  void Build(float distFinish = 1e9f, float carX = -10000) {
    respawn->transform->SetPosition(Vector3{10, 4, 5});
    car = PlaceCar(carX);
    car->fuelMax = 60;
    car->fuel = 60;
    gen = MakeBuilder(3, distFinish);
    Engine::RunSeconds(0.2);
  }
};

TEST_F(EndlessTest, StartRoadAndFinishJoinedEndToEndAndNothingAfter) {
  Engine::StepFrames(1);
  Build();
  // Start block, then two road blocks; the counter is 3 afterwards.
  ASSERT_EQ(gen->made.size(), 3u);
  EXPECT_EQ(gen->countBlock, 3);
  EXPECT_EQ(gen->made[0].templateIndex, -2);
  // 15 behind and 1 below the respawn point, at depth 0 whatever its depth.
  EXPECT_EQ(gen->made[0].origin, (Vector3{-5, 3, 0}));

  while (gen->countBlock < 60) KeepAhead(*gen, *car, 199.0f);
  std::vector<int> counters;
  for (const MadeBlock& b : gen->made) counters.push_back(b.counter);
  std::vector<int> expected = {0, 1, 2};
  for (int c = 4; c <= 50; ++c) expected.push_back(c);
  EXPECT_EQ(counters, expected);  // no counter 3, the finish as the 50th block, no 51st
  EXPECT_EQ(gen->made.back().templateIndex, -1);
  for (size_t k = 1; k < gen->made.size(); ++k) {
    const Vector3 o = gen->made[k].origin;
    EXPECT_EQ(o, (Vector3{gen->made[k - 1].origin.x + 100, gen->made[k - 1].origin.y + 2, 0})) << k;
  }
}

TEST_F(EndlessTest, GrowthAndRemovalThresholds) {
  Build();
  struct Case {
    float ahead;
    int blocksMade;
  };
  for (const Case c : {Case{200.0f, 0}, Case{199.99f, 1}, Case{100.0f, 1}}) {
    const size_t before = gen->made.size();
    KeepAhead(*gen, *car, c.ahead);  // also one block per frame, however far behind the road is
    EXPECT_EQ(gen->made.size() - before, static_cast<size_t>(c.blocksMade)) << c.ahead;
  }
  const Ref<GenerateBlock> last = gen->currBlocks.back();
  const float x = last->transform->Position().x;
  struct Behind {
    float by;
    bool gone;
  };
  for (const Behind b : {Behind{250.0f, false}, Behind{250.01f, true}}) {
    car->transform->SetPosition(Vector3{x + b.by, 0, 0});
    Engine::StepFrames(1);
    EXPECT_EQ(!last, b.gone) << b.by;
  }
}

TEST_F(EndlessTest, FuelPointsPutOneCanBelowHalfATank) {
  Build();
  GeneratePoint* point = gen->currBlocks.front()->spawnPoints.at(0).Get();
  const float px = point->transform->Position().x;
  struct Case {
    float d;
    float fuel;  // of 100
    bool can;
  };
  for (const Case c : {Case{7, 49.9f, false}, Case{20, 49.9f, false}, Case{10, 50, false}, Case{7.01f, 49.9f, true},
                       Case{19.99f, 49.9f, true}}) {
    point->obj.Reset();
    point->isSpawned = false;
    const float carX = px - c.d;
    point->Step(&carX, c.fuel, 100);
    EXPECT_EQ(static_cast<bool>(point->obj), c.can) << c.d << " " << c.fuel;
  }
  // The can keeps the template's rotation; back at half a tank in the window it
  // goes, and the point does not put down another.
  EXPECT_NEAR(point->obj->transform->EulerAngles().z, 30, 1e-3);
  float carX = px - 12;
  point->Step(&carX, 50, 100);
  EXPECT_FALSE(point->obj);
  point->Step(&carX, 10, 100);
  EXPECT_FALSE(point->obj);
  EXPECT_TRUE(point->isSpawned);
  // Without a car the last distance stands; a tank of no size puts nothing down.
  point->isSpawned = false;
  point->Step(&carX, 10, 0);
  point->Step(nullptr, 10, 100);
  EXPECT_FALSE(point->obj);
  EXPECT_FLOAT_EQ(point->distToCar, 12);
}

TEST_F(EndlessTest, FinishAtTheDistanceWithoutACrash) {
  Build(5000, -4000);
  LogCapture log;
  const std::string key = SceneManager::GetActiveScene().name + "EndTaskprogress";
  car->transform->SetPosition(Vector3{10 + 4999, 4, 5});
  Engine::StepFrames(1);
  EXPECT_FALSE(gen->isFinish);
  car->transform->SetPosition(Vector3{10 + 5000, 4, 5});
  Engine::StepFrames(1);
  EXPECT_TRUE(gen->isFinish);
  EXPECT_TRUE(log.Contains("EndNoCrash"));
  EXPECT_EQ(ProgressStore::GetInt(key), 1);
  EXPECT_EQ(level->runEnd, RunEnd::Distance);
  EXPECT_EQ(level->whyEnd, "finish");
}

struct LeaveCase {
  const char* name;
  bool crashedFirst;  // the attempt ended by a head crash before leaving
  int respawns;
  bool noCrashTask;
};

class EndlessLeaveTest : public EndlessTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EndlessLeaveTest, LeavingMidRunFinishesOnce) {
  const LeaveCase& c = GetParam();
  Build();
  auto* ui = GameObject::Create("UI")->AddComponent<UI_Controller>();
  Engine::StepFrames(1);
  level->countCrash = c.respawns;
  if (c.crashedFirst) ASSERT_TRUE(level->TryEndRun(RunEnd::Crash));
  LogCapture log;
  const std::string key = SceneManager::GetActiveScene().name + "EndTaskprogress";
  ui->MenuStart();
  EXPECT_EQ(gen->isFinish, !c.crashedFirst);
  EXPECT_EQ(log.Contains("EndNoCrash"), c.noCrashTask);
  EXPECT_EQ(ProgressStore::GetInt(key), c.noCrashTask ? 1 : 0);
  EXPECT_EQ(level->runEnd, c.crashedFirst ? RunEnd::Crash : RunEnd::Distance);
}

INSTANTIATE_TEST_SUITE_P(Leave, EndlessLeaveTest,
                         ::testing::Values(LeaveCase{"clean", false, 0, true}, LeaveCase{"respawned", false, 2, false},
                                           LeaveCase{"afterCrash", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndlessTest, RestartFromTheResultScreenRebuildsFromTheStart) {
  Build();
  auto* ui = GameObject::Create("UI")->AddComponent<UI_Controller>();
  Engine::StepFrames(1);
  while (LastConnectX(*gen) < 800) KeepAhead(*gen, *car, 150);
  ASSERT_FALSE(gen->currBlocks.front());  // the start block is long gone
  gen->isFinish = true;
  ui->Restart();
  ASSERT_EQ(gen->made.size(), 3u);
  EXPECT_EQ(gen->StandingBlocks(), 3);
  EXPECT_EQ(gen->made[0].origin, (Vector3{-5, 3, 0}));
  EXPECT_FALSE(gen->isFinish);
}

// The (counter, template, origin) list of a road built with `seed`, the car
// keeping 150 of road ahead; `otherDraws` draws from the game's generator in
// between, as weather or offers would.
std::vector<MadeBlock> Road(int seed, bool otherDraws) {
  EngineWorld world;
  Random::InitState(1);
  GameObject* respawn = GameObject::Create("Respawn");
  respawn->tag = "Respawn";
  auto* level = GameObject::Create("Level")->AddComponent<LevelController>();
  level->resp = respawn;
  GameObject* carObject = GameObject::Create("Car");
  carObject->tag = "Player";
  carObject->transform->SetPosition(Vector3{-10000, 0, 0});
  auto* car = carObject->AddComponent<VehicleRules>();
  car->fuel = car->fuelMax;
  GenerateController* gen = MakeBuilder(seed, 1e9f);
  Engine::RunSeconds(0.2);
  while (gen->countBlock < 20) {
    if (otherDraws) Random::Range(0, 1000);
    KeepAhead(*gen, *car, 150);
  }
  return gen->made;
}

TEST(EndlessRoad, DependsOnlyOnTheSeed) {
  const std::vector<MadeBlock> road = Road(7, false);
  EXPECT_EQ(Road(7, true), road);
  EXPECT_NE(Road(8, false), road);
}

}  // namespace
