#pragma once
// The cargo-health sensor of the HP quest: on the car it loses health with
// every hit by the collision speed times the location's damage factor, shows
// the health bar and the cargo, and judges the quest at each armed checkpoint
// it reaches. Under "Push" it is a pushable object that takes no damage; one
// marked isFootball completes the quest by reaching a checkpoint.

#include "platform/engine.h"

class HealthController : public Component {
 public:
  static inline Ref<HealthController> instance;

  float hp = 1000;
  float hpMax = 1000;
  bool isCan = false;       // takes damage
  bool isPush = false;      // a pushable object (its parent is "Push")
  bool isFootball = false;  // designer: reaching a checkpoint completes the quest

  HealthController();
  void Start() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Describe(FieldVisitor& f) override;

  // Full health from the location's target, then Init.
  void Setup();
  // Shows the health bar, the cargo and its physics preset.
  void Init();
  void CancelInit();
  // An armed checkpoint reached: judges the quest.
  void Finish();
  // A hit at `relativeSpeed`.
  void Hit(float relativeSpeed);

 private:
  void ShowHealth();
  bool OnCar() const;
};
