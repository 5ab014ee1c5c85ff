#pragma once
// The daily run's scene: where the mode car appears, the result window and the
// explosion the hazards and the Danger rule leave behind.

#include "platform/engine.h"

#include <string>

class DailyMode_Checkpoint;
class UI_DailyModeResult;

class DailyMode_LevelController : public Component {
 public:
  static inline Ref<DailyMode_LevelController> instance;

  // --- designer fields ---
  Ref<Transform> tr_Respawn;
  Ref<UI_DailyModeResult> windowResult;
  std::string explosion = "Explosion";  // template placed by crashes and bangs

  // --- state ---
  Ref<GameObject> car;                      // the mode car
  Ref<DailyMode_Checkpoint> checkpoint;     // the last trigger passed

  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // Places a copy of the car template at the respawn point.
  void SpawnCar(const std::string& carTemplate);
  // Shows the result window with the run's result.
  void ViewWindowResult(int result);
  // A copy of the explosion template at `position`.
  void Explode(Vector3 position, Quaternion rotation);
};
