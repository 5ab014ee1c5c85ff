#pragma once
// The builder of the endless level: a start block at the respawn point, road
// blocks drawn at random and joined end to end about 200 units ahead of the
// car, a finish block at counter 50 and nothing after it. The run finishes when
// the car is `distFinish` from the respawn point. The road draws from a stream
// of its own, seeded at Start, so it depends only on the seed and the blocks made.

#include "platform/engine/Component.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"
#include "run/BlockRoadBuilder.h"
#include "run/GeneratePoint.h"

#include <string>
#include <vector>

class GameObject;
class GenerateBlock;

class GenerateController : public Component {
 public:
  static inline Ref<GenerateController> instance;
  static constexpr int kFinishCounter = 50;
  static constexpr float kAhead = 200.0f;  // connect point ahead of the car before the next block

  // --- designer fields ---
  std::string template_Fuel;
  float distFinish = 5000;
  std::string templateBlockStart, templateBlockFinish;
  std::vector<std::string> templatesBlockRoad;
  int seed = 0;  // 0: drawn from the game's generator at Start

  // --- runtime ---
  std::vector<Ref<GenerateBlock>> currBlocks;
  int countBlock = 0;
  Vector3 startPos;
  bool isFinish = false;
  std::vector<MadeBlock> made;             // since the last rebuild, in order
  std::vector<Ref<GameObject>> cansPut;    // every can the points put down
  RandomStream stream;

  GenerateController();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  void SetBlock(int i);
  // Ends the endless run as finished.
  void Finish();
  // Builds the road again from the start block.
  void Restart();
  std::string GetGenerateObj(PointType pointType) const;
  // A point put a can down.
  void CanPut(GameObject* can);

  int StandingBlocks() const;
  bool FinishMade() const;
  int CansPickedUp() const;
  std::string RoadReport() const { return RoadLine(static_cast<int>(made.size()), countBlock, StandingBlocks(), FinishMade()); }

 private:
  void MakeFirstBlocks();
  bool growthLogged = false;
};
