/*
 * Lays a road block by block: Start seeds the stream and builds blocks 0 to 2, then FixedUpdate
 * adds one when the car is past the growth line. Every block goes through Make, which joins it to
 * the last one through rightHeight and records it in made. Continue lays up to three blocks again
 * from that record, so made keeps blocks even after they have removed themselves. Growth, the
 * finish test and the record all share countBlock.
 */
#include "run/BlockRoadBuilder.h"

#include "platform/engine.h"
#include "run/Block.h"
#include "run/CheckPoint.h"
#include "run/CheckpointController.h"
#include "run/VehicleRules.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>

std::string RoadLine(int made, int counter, int standing, bool finishMade) {
  return fmt::format("road: {} blocks made (counter {}), {} standing, finish block {}", made, counter, standing,
                     finishMade ? "made" : "not made");
}

void SeedBuilderStream(RandomStream& stream, int seed) {
  stream.Seed(seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(Random::Range(0, INT_MAX)));
}

void BlockRoadBuilder::Describe(FieldVisitor& f) {
  f("blocks", blocks);
  f("finish", finish);
  f("pointLeft", pointLeft);
  f("pointRight", pointRight);
  f("seed", seed);
}

void BlockRoadBuilder::Start() {
  if (static_cast<int>(blocks.size()) <= SpecialIndex()) {
    Log::Error("{}: {} block templates, the special block {} is missing; random blocks stand in", BuilderName(),
               blocks.size(), SpecialIndex());
  }
  if (blocks.empty()) Log::Error("{}: no block templates; only the finish block can be made", BuilderName());
  // Must come before Generate, which draws from the stream. Later rebuilds do not seed again, so
  // they carry on with the stream and can lay a different road.
  SeedBuilderStream(stream, seed);
  Generate();
}

void BlockRoadBuilder::FixedUpdate() {
  if (CheckpointController* tracker = CheckpointController::instance) {
    // Remembered while it stands: the checkpoint may go with its block before a continue.
    if (tracker->curCheckPoint) {
      continueX = tracker->curCheckPoint->transform->Position().x;
      hasContinue = tracker->curCheckPoint != tracker->resp;
    }
  }
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) return;
  if (car->transform->Position().x > GrowthX()) {
    countBlock += 1;
    SetBlock(countBlock);
  }
}

void BlockRoadBuilder::RemoveAll() {
  for (auto& block : currBlocks) {
    if (block) Object::Destroy(block.Get());
  }
  currBlocks.clear();
  made.clear();
}

void BlockRoadBuilder::Generate() {
  countBlock = 2;
  RemoveAll();
  hasContinue = false;
  for (int i = 0; i < 3; ++i) SetBlock(i);
}

void BlockRoadBuilder::SetBlock(int i) {
  // Drawn even when the finish or special block is used, so each call takes one draw and the
  // stream's place depends only on the number of calls.
  const int a = stream.Range(0, static_cast<int>(blocks.size()));
  std::string name;
  int index = -1;
  if (countBlock == FinishCounter()) {
    name = finish;
  } else {
    // Blocks 0, 3, 6 and so on take the special template; if its index is out of range the draw
    // stands in.
    index = i % 3 == 0 && SpecialIndex() < static_cast<int>(blocks.size()) ? SpecialIndex() : a;
    if (blocks.empty()) return;
    name = blocks[static_cast<size_t>(index)];
  }
  const float leftY = i == 0 ? baseY : rightHeight;
  Make(name, index, i, Origin(i, 0), leftY, true);
}

GameObject* BlockRoadBuilder::Make(const std::string& name, int templateIndex, int i, Vector3 origin, float leftY,
                                   bool isNew) {
  GameObject* copy = Object::Instantiate(name);
  if (copy == nullptr) {
    Log::Error("{}: block template \"{}\" could not be made", BuilderName(), name);
    return nullptr;
  }
  currBlocks.push_back(copy);
  Block* block = copy->GetComponent<Block>();
  if (block == nullptr) Log::Error("{}: block template \"{}\" has no Block", BuilderName(), name);
  if (isNew) {
    // The left joint goes to the height asked for; x follows the grid.
    const float d = copy->transform->Position().y -
                    (block != nullptr && block->pointLeft ? block->pointLeft->Position().y
                                                          : copy->transform->Position().y);
    // With the root at 0 and its left joint at -2, d is 2; for a leftY of 5 the root goes to 7 and
    // the joint to 5.
    origin.y = leftY + d;
  }
  copy->transform->SetPosition(origin);
  if (block != nullptr) {
    pointLeft = block->pointLeft;
    pointRight = block->pointRight;
  }
  // Read after the move, since the joint's world height follows the block; without a joint the
  // origin's height serves the next block.
  rightHeight = block != nullptr && block->pointRight ? block->pointRight->Position().y : origin.y;
  made.push_back({i, countBlock, templateIndex, name, origin, rightHeight});
  RegisterCheckpoints();
  return copy;
}

void BlockRoadBuilder::RegisterCheckpoints() {
  if (CheckpointController* tracker = CheckpointController::instance) tracker->Collect();
}

void BlockRoadBuilder::Continue() {
  if (!hasContinue || made.empty()) {
    Generate();
    return;
  }
  // The block under the continue point: the last one starting at or before it.
  size_t k = 0;
  for (size_t j = 0; j < made.size(); ++j) {
    if (made[j].origin.x <= continueX) k = j;
  }
  // Copied because RemoveAll empties made and Make fills it again.
  const std::vector<MadeBlock> record = made;
  RemoveAll();
  const size_t first = k > 0 ? k - 1 : 0;
  // With blocks at 0, 100, 200 and so on and the point at 430, k is 4 and blocks 3 to 5 are laid;
  // at either end of the record there are fewer.
  const size_t last = std::min(k + 1, record.size() - 1);
  GameObject* under = nullptr;
  for (size_t j = first; j <= last; ++j) {
    countBlock = record[j].counter;
    GameObject* copy = Make(record[j].templateName, record[j].templateIndex, record[j].i, record[j].origin, 0, false);
    if (j == k) under = copy;
  }
  // Growth goes on from the block's number, not its counter: after laying 0 and 1, both recorded
  // at counter 2, the next must be 2.
  countBlock = record[last].i;
  rightHeight = record[last].rightY;

  // The continue starts from the re-made checkpoint nearest before the point.
  CheckpointController* tracker = CheckpointController::instance;
  if (tracker == nullptr || under == nullptr) return;
  GameObject* best = nullptr;
  float bestX = -1e30f;
  for (CheckPoint* cp : under->GetComponentsInChildren<CheckPoint>(true)) {
    const float x = cp->transform->Position().x;
    // Skips those marked Fall and those past the point, with 0.01 of slack for rounding; of the
    // rest the furthest along wins.
    if (cp->Fall || x > continueX + 0.01f || x <= bestX) continue;
    best = cp->gameObject;
    bestX = x;
  }
  if (best != nullptr) {
    tracker->curCheckPoint = best;
  } else {
    Log::Warning("{}: no checkpoint on the block under the continue point x {}", BuilderName(), continueX);
  }
}

int BlockRoadBuilder::StandingBlocks() const {
  int n = 0;
  for (const auto& block : currBlocks) {
    if (block && !block->IsDestroyed()) ++n;
  }
  return n;
}

bool BlockRoadBuilder::FinishMade() const {
  for (const MadeBlock& b : made) {
    if (b.templateIndex == -1) return true;
  }
  return false;
}
