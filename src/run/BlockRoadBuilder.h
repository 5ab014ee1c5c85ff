#pragma once
// What the level builders that lay a road block by block share: the record of
// the blocks made since the last full rebuild (so a continue can lay the road
// again under its checkpoint) and the road line of the run report.
//
// The older builders (GenarationLevel, GenerationOldLevel) are this class with
// their own grid: blocks 100 units apart along x, each block's left joint at
// the height of the previous block's right joint, a special block at every
// third place and a finish block at a fixed counter. They draw from a stream of
// their own, seeded once at Start, so the road depends only on the seed and the
// blocks made.

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>
#include <vector>

class GameObject;
class Transform;

// One block made by a builder.
struct MadeBlock {
  int i = 0;            // the argument it was made with
  int counter = 0;      // the builder's counter when it was made
  int templateIndex = -1;  // into the road templates; -1 the finish, -2 the start
  std::string templateName;
  Vector3 origin;
  float rightY = 0;     // height of its right joint (next block's left joint)
  bool operator==(const MadeBlock&) const = default;
};

// "road: B blocks made (counter C), S standing, finish block made|not made".
std::string RoadLine(int made, int counter, int standing, bool finishMade);

// Seeds a builder's stream: the designer seed when non-zero, else one draw of
// the game's generator.
void SeedBuilderStream(RandomStream& stream, int seed);

class BlockRoadBuilder : public Component {
 public:
  // --- designer fields ---
  std::vector<std::string> blocks;  // block templates; one fixed index is the special block
  std::string finish;               // the finish block template
  Ref<Transform> pointLeft, pointRight;  // at start pointRight is the reference point
  int seed = 0;                     // 0: drawn from the game's generator at Start

  // --- runtime ---
  float baseY = 0;
  std::vector<Ref<GameObject>> currBlocks;
  int countBlock = 0;
  std::vector<MadeBlock> made;  // since the last full rebuild, in order
  float rightHeight = 0;        // the last block's right joint height, kept as a number
  RandomStream stream;

  void Start() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;

  // Builds the road again from scratch: counter 2, blocks 0, 1, 2.
  void Generate();
  // A continue: the road is laid again from the record around the continue
  // point (the block under it and one each side), its checkpoint there becomes
  // the tracker's current one, and the road grows on from there.
  void Continue();
  void SetBlock(int i);

  int StandingBlocks() const;
  bool FinishMade() const;
  std::string RoadReport() const { return RoadLine(static_cast<int>(made.size()), countBlock, StandingBlocks(), FinishMade()); }

 protected:
  // Counter value of the finish block and index of the special block.
  virtual int FinishCounter() const = 0;
  virtual int SpecialIndex() const = 0;
  // Origin of block i whose origin height is y.
  virtual Vector3 Origin(int i, float y) const = 0;
  // The car x past which the next block is made.
  virtual float GrowthX() const = 0;
  // Reads the reference point at Start.
  virtual void ReadReference() = 0;
  virtual const char* BuilderName() const = 0;

 private:
  // Makes one block from a template at a given origin and records it.
  GameObject* Make(const std::string& name, int templateIndex, int i, Vector3 origin, float leftY, bool isNew);
  void RemoveAll();
  void RegisterCheckpoints();

  float continueX = 0;
  bool hasContinue = false;  // the tracker's continue point lies past the start
  bool growthLogged = false;
};
