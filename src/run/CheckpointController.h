#pragma once
// The checkpoint tracker of a level: from the player car's x it keeps the
// checkpoint a continue would start from (the farthest one passed, never a
// death zone), and banks the run's trick money once at each new one.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

class CheckPoint;
class GameObject;

class CheckpointController : public Component {
 public:
  static inline Ref<CheckpointController> instance;

  // --- designer fields and state ---
  Ref<GameObject> resp;           // the start point: current at creation and after a restart
  Ref<GameObject> curCheckPoint;  // where a continue puts the car
  std::vector<Ref<GameObject>> checkPoints;  // objects tagged "checkPoint"
  std::vector<Ref<CheckPoint>> _checkPoints; // every checkpoint of the scene

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  void ResetCheckPoints();
  // One walk of the tracker for a car at x.
  void Track(float carX);
  // Collects the tagged objects and the checkpoints of the scene.
  void Collect();

  // Numbers the checkpoint children of `parent` 1..n by x, equal x keeping child order.
  static void NumberCheckpoints(GameObject* parent);
};
