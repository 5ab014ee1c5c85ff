// The older generated levels with a stand-in car: the 100-unit grid, the
// special and finish blocks, the height chain over unequal joints, the growth
// threshold, rebuilding on a restart and laying the road again on a continue.

#include "RunFixture.h"

#include "run/Block.h"
#include "run/CheckPoint.h"
#include "run/CheckpointController.h"
#include "run/GenarationLevel.h"
#include "run/GenerationOldLevel.h"

#include <string>
#include <vector>

namespace {

// A block whose joints sit at local (0, left) and (100, right), with a checkpoint at 90.
void DefineBlock(const std::string& name, float left = 0, float right = 0) {
  ContentLoader::DefineTemplate(name, fmt::format(R"({{"name": "{0}", "position": [0, 0.5, 0],
    "components": [{{"type": "Block", "pointLeft": {{"ref": "L"}}, "pointRight": {{"ref": "R"}}}}],
    "children": [{{"name": "L", "position": [0, {1}, 0]}}, {{"name": "R", "position": [100, {2}, 0]}},
                 {{"name": "CP", "tag": "checkPoint", "position": [90, 8, 0], "components": [{{"type": "CheckPoint"}}]}}]}})",
                                                  name, left, right));
}

template <class Builder>
Builder* MakeBuilder(int templates, Vector3 reference, float left = 0, float right = 0) {
  std::vector<std::string> names;
  for (int k = 0; k < templates; ++k) {
    names.push_back("B" + std::to_string(k));
    DefineBlock(names.back(), left, right);
  }
  DefineBlock("BF", left, right);
  GameObject* ref = GameObject::Create("RoadStart");
  ref->transform->SetPosition(reference);
  auto* gen = GameObject::Create("Generator")->AddComponent<Builder>();
  gen->blocks = names;
  gen->finish = "BF";
  gen->pointRight = ref->transform;
  gen->seed = 5;
  return gen;
}

std::vector<float> Xs(const BlockRoadBuilder& gen) {
  std::vector<float> xs;
  for (const MadeBlock& b : gen.made) xs.push_back(b.origin.x);
  return xs;
}

// Physics steps with the car at x until one has run.
void StepAt(VehicleRules& car, float x) {
  car.transform->SetPosition(Vector3{x, 0, car.transform->Position().z});
  Engine::RunSeconds(0.021);
}

struct OldLevelTest : RunFixture {
  VehicleRules* car = nullptr;
  void SetUp() override {
    RunFixture::SetUp();
    car = PlaceCar(0);
    car->fuel = car->fuelMax;
  }
};

TEST_F(OldLevelTest, GridSpecialAndFinish) {
  auto* gen = MakeBuilder<GenarationLevel>(12, Vector3{0, 3, 0});
  Engine::StepFrames(1);
  EXPECT_EQ(Xs(*gen), (std::vector<float>{100, 200, 300}));
  EXPECT_EQ(gen->made[0].templateIndex, 11);
  StepAt(*car, 200);
  EXPECT_EQ(gen->made.size(), 3u);
  StepAt(*car, 200.01f);
  ASSERT_EQ(gen->made.size(), 4u);
  EXPECT_EQ(gen->made[3].origin.x, 400);
  EXPECT_EQ(gen->made[3].templateIndex, 11);
  StepAt(*car, 300.5f);
  EXPECT_EQ(gen->made[4].origin.x, 500);
  while (gen->countBlock < 51) StepAt(*car, gen->countBlock * 100.0f + 0.5f);
  const MadeBlock& fin = gen->made[gen->made.size() - 2];
  EXPECT_EQ(fin.templateIndex, -1);
  EXPECT_EQ(fin.origin.x, 5100);
  EXPECT_EQ(gen->made.back().origin.x, 5200);  // the builder goes on past the finish
  EXPECT_EQ(gen->made.back().templateIndex, 11);
  // Blocks far behind removed themselves.
  EXPECT_LT(gen->StandingBlocks(), 6);
  EXPECT_EQ(gen->RoadReport(), "road: 52 blocks made (counter 51), " + std::to_string(gen->StandingBlocks()) +
                                   " standing, finish block made");
}

TEST_F(OldLevelTest, OldestLevelFromItsReferencePoint) {
  car->transform->SetPosition(Vector3{0, 0, 7});
  auto* gen = MakeBuilder<GenerationOldLevel>(7, Vector3{40, 3, 7});
  Engine::StepFrames(1);
  EXPECT_EQ(Xs(*gen), (std::vector<float>{40, 140, 240}));
  for (const MadeBlock& b : gen->made) EXPECT_EQ(b.origin.z, 7);
  EXPECT_EQ(gen->made[0].templateIndex, 6);
  EXPECT_FLOAT_EQ(gen->made[0].origin.y, 3);  // the left joint at the reference height
  while (gen->countBlock < 30) StepAt(*car, 40 + gen->countBlock * 100.0f + 0.5f);
  EXPECT_EQ(gen->made.back().templateIndex, -1);
  EXPECT_EQ(gen->made.back().origin.x, 3040);
}

TEST_F(OldLevelTest, HeightChainOverUnequalJoints) {
  auto* gen = MakeBuilder<GenarationLevel>(12, Vector3{0, 3, 0}, 1, 3);
  Engine::StepFrames(1);
  StepAt(*car, 200.5f);
  StepAt(*car, 300.5f);
  ASSERT_EQ(gen->made.size(), 5u);
  float expectedLeft = 3;
  for (const auto& ref : gen->currBlocks) {
    Block* block = ref->GetComponent<Block>();
    EXPECT_FLOAT_EQ(block->pointLeft->Position().y, expectedLeft);
    expectedLeft = block->pointRight->Position().y;
  }
  EXPECT_FLOAT_EQ(expectedLeft, 3 + 5 * 2);
  EXPECT_FLOAT_EQ(gen->rightHeight, expectedLeft);
}

TEST_F(OldLevelTest, RestartRebuildsThreeAndContinueLaysTheRoadUnderTheCar) {
  auto* tracker = GameObject::Create("Tracker")->AddComponent<CheckpointController>();
  tracker->resp = respawn;
  tracker->curCheckPoint = respawn;
  auto* gen = MakeBuilder<GenarationLevel>(12, Vector3{0, 0, 0});
  Engine::StepFrames(1);
  for (float x = 150; x <= 1500; x += 50) StepAt(*car, x);
  ASSERT_TRUE(tracker->curCheckPoint);
  EXPECT_FLOAT_EQ(tracker->curCheckPoint->transform->Position().x, 1490);
  const std::vector<MadeBlock> before = gen->made;

  // The car ends its attempt; the continue checkpoint's block is gone by then.
  Engine::RunSeconds(0.05);
  for (auto& block : gen->currBlocks) Object::Destroy(block.Get());
  Engine::StepFrames(1);
  ASSERT_FALSE(tracker->curCheckPoint);
  car->transform->SetPosition(Vector3{1490, 3, 0});
  gen->Continue();
  // The block under the continue point (origin 1400) and one each side, as they were made.
  ASSERT_EQ(Xs(*gen), (std::vector<float>{1300, 1400, 1500}));
  for (const MadeBlock& b : gen->made) EXPECT_EQ(b, before[static_cast<size_t>(b.i) ]);
  EXPECT_EQ(gen->countBlock, 14);
  ASSERT_TRUE(tracker->curCheckPoint);
  EXPECT_FLOAT_EQ(tracker->curCheckPoint->transform->Position().x, 1490);
  // The road grows on from there.
  StepAt(*car, 1490);
  EXPECT_EQ(gen->made.back().origin.x, 1600);

  car->transform->SetPosition(Vector3{110, 1, 0});
  gen->Generate();
  EXPECT_EQ(Xs(*gen), (std::vector<float>{100, 200, 300}));
  Engine::StepFrames(1);
  EXPECT_EQ(gen->StandingBlocks(), 3);
}

TEST_F(OldLevelTest, TooFewTemplatesForTheSpecialBlock) {
  LogCapture log;
  auto* gen = MakeBuilder<GenarationLevel>(3, Vector3{0, 0, 0});
  Engine::StepFrames(1);
  EXPECT_TRUE(log.Contains("special block 11 is missing", LogLevel::Error));
  ASSERT_EQ(gen->made.size(), 3u);
  EXPECT_LT(gen->made[0].templateIndex, 3);
}

}  // namespace
