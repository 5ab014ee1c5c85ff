#pragma once
// The car body in its side-on plane: depth and yaw held by the body's locks
// (roll too while no wheel touches the ground), the yaw pulled back to the
// track's direction, a PID orientation controller for the first moments, and
// the dirt drift: a car revving on a dirt surface wobbles its wheels (the
// holder they sit in turns) and slides a little in depth, changing direction at
// random. An owned race car fades the run HUD's dirt overlay with it.
//
// A race copy of the other player's car (remote) takes its drift flag from the
// race stream and never moves itself; a race car without a network view (the
// garage's showroom copy, a car not yet bound) gets nothing from this at all.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>

class MP_Car;
class PIDOrientationController;
class Rigidbody;
class Transform;
class VehicleController;

class CarSlip : public Component {
 public:
  Ref<VehicleController> carController;
  Ref<MP_Car> mpCar;
  std::string dirt = "Dirt";  // the physic material that counts as dirt
  bool isDirt = false;        // some wheel stands on dirt
  bool isDirtDrift = false;   // the drift is on
  bool isRotToLeft = false, isMoveToLeft = false;  // wobble and slide directions (changed together)
  float angle_Def = 90;  // the root's yaw at start
  float angle_Max = 45;
  float angle_Curr = 0;
  float move_Def = 0;  // the body's depth at start
  float move_Max = 1;
  float move_Curr = 0;
  float rpm_MinForSlip = 3000;
  float rotationDesired = 90;
  float speedRotation = 0, speedRotationK = 1;
  float moveDesired = 0;
  float speedMove = 0;
  float speedMoveK = 1;
  float timerRandSideMax = 0.5f;
  float timerRandSide = 0;
  Ref<Transform> tr;
  Ref<Transform> trForRotation;  // the holder turned for the wobble
  Vector2 def_Rot{90, 0};        // default yaw (x) and roll (y) of the root
  float returnSpeedAngle = 1;
  bool isInterpoaltionControl = false;  // this car draws its own in-between poses
  bool isFly = false;
  Ref<PIDOrientationController> orientation;
  float dirtSeconds = 0, driftSeconds = 0;  // this car's time on dirt and drifting (the run report)

  // The body's locks: depth and yaw always, roll too in the air. The body's
  // axes are world axes; the car runs along +x, so its roll is the turn about x.
  // Locks others put on (the showroom's hold) are kept.
  static constexpr int groundLocks = (1 << 3) | (1 << 5);
  static constexpr int rollLock = 1 << 4;
  static constexpr int airLocks = groundLocks | rollLock;
  static int LocksFor(int current, bool inAir) {
    return inAir ? current | airLocks : (current & ~rollLock) | groundLocks;
  }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // The body drawn between physics steps (true) or at its steps only; a car
  // that does not control its own drawing is left alone.
  void SetInterpolation(bool isSet);
  // Every wheel's dust on or off.
  void ForceDirt(bool isEnable);

  bool IsLocal() const;
  bool IsRemote() const { return !IsLocal(); }
  // A race car with no network view: nothing of this applies to it.
  bool IsInert() const;
  // The overlay is driven for a race car owned here while the run HUD has one.
  bool DrivesOverlay() const;

  // One frame of the dirt rules (exposed so a test can drive it with a given time).
  void FrameStep(float deltaTime);

 private:
  Rigidbody* Body() const;
  void MoveDepth(float toward, float k);
  void FadeOverlay(float delta);
  bool started = false;
};
