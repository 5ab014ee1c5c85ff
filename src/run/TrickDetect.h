#pragma once
// The car's trick detector: it measures two-wheel driving, air time, body
// collisions and their force each frame, and takes crates, coins of broken
// objects and flips from the objects that see them. Each kind has a Trick
// record; the run totals feed the result screen's best tricks, the medals and
// the banked trick counters. One per car, on the car's root; every new car of a
// run starts from zero.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "run/Trick.h"
#include "run/TrickType.h"

#include <memory>
#include <vector>

class HeadController;
class Rigidbody;
class VehicleController;

class TrickDetect : public Component {
 public:
  // The current car's detector, registered when it starts.
  static inline Ref<TrickDetect> instance;

  TrickDetect();
  ~TrickDetect() override;

  // --- designer fields (per car template) ---
  Ref<HeadController> headController;
  Ref<VehicleController> carController;
  Ref<Rigidbody> rb;
  int rewardSetting_TwoWheels = 1, rewardSetting_Air = 1, rewardSetting_CollisionNum = 1,
      rewardSetting_CollisionForce = 1, rewardSetting_Crates = 1, rewardSetting_Money = 1,
      rewardSetting_Flips = 100;
  float min_TwoWheels = 1, min_Air = 1, min_CollisionNum = 1, min_CollisionForce = 10, min_Crates = 1,
        min_Money = 1, min_Flips = 1;

  // --- the seven records, in TrickType order ---
  // They exist from the detector's creation, so a crate or a flip in the first
  // seconds never meets a missing record; counting starts once isInit is set.
  std::unique_ptr<Trick> trick_TwoWheels, trick_Air, trick_CollisionNum, trick_CollisionForce, trick_Crates,
      trick_Money, trick_Flips;
  std::vector<Trick*> tricks;
  bool isInit = false;       // counting has begun (3 s after the car starts)
  bool isLevel = false;      // the scene is not "menu"
  bool isCanAddStat = true;  // paused by the overturn reset

  static constexpr float kInitDelay = 3.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Describe(FieldVisitor& f) override;

  // Starts counting with the designer rewards and minimums (3 s after start).
  void InitTricks();
  // The record of a kind; nullptr for a value outside the kinds.
  Trick* Get(TrickType type) const;
  // Adds to a kind's running value (crates, coins of broken objects, flips).
  void AddStat(TrickType type, float num);
  // One frame of measuring with `dt` seconds: `groundedWheels` of `wheelCount`
  // on the ground, `headTouching` the crash sensor's contact.
  void MeasureStep(float dt, int groundedWheels, int wheelCount, bool headTouching);
  // A body collision at `relativeSpeed`.
  void AddCollision(float relativeSpeed);

  // --- what others read ---
  // The run total of a kind; 0 without a detector, before counting began, or
  // for a value outside the kinds.
  static float GetProgress(TrickType type);
  float Progress(TrickType type) const;
  // Tricks with positive run money in falling order of it (ties: TrickType
  // order), then empty entries to make seven.
  std::vector<Trick*> GetBestTricks() const;
  Trick* GetBestTricksExcept(const std::vector<Trick*>& list) const;

  // Counting is allowed: the tutorial's quiet steps and the overturn pause say no.
  bool CanAddStat() const;

 private:
  void MakeRecords();
};
