#pragma once
// Draws an object that moves in physics steps at in-between places in the
// frames between the steps: each frame it is shown on the line between its
// last two physics poses, never ahead of the last one. Every car carries it;
// the overturn reset and the moving platforms switch it off while they move
// the car, and a race copy of the other player's car keeps it off.
//
// Before every physics step (ahead of every FixedUpdate, whatever the order of
// components) the object is put back to its last physics pose, so game code in
// the step reads the physics pose and the physics goes on from it.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math.h"

class StepInterpolation : public Component {
 public:
  Vector3 pos0, pos1;  // position after the last-but-one and the last physics step
  Quaternion rot0, rot1;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // Takes the pose the last physics step left (the routine after every step).
  void Record();
  // Puts the object back to the last physics pose (before every step).
  void Restore();
  // The drawn pose at `t` (0..1) of the way from the last-but-one to the last step.
  void Draw(float t);
  // The object was put somewhere new by game code: that pose is now both of
  // the last two physics poses, so the next step neither undoes the move nor
  // draws a slide to it.
  void Teleported();
  // Game code moved the object by `delta` between steps: both physics poses move
  // with it, so the next step starts from there and the drawing stays smooth.
  void Shift(Vector3 delta);
  // How far the clock is past the last physics step, in steps, clamped to 0..1.
  static float StepFraction(double now, double lastStep, float stepLength);
  // Calls Teleported on the object's smoother when it has one.
  static void TeleportedOn(GameObject* object);

 private:
  Routine AfterEveryStep();
  void Capture();
  void Watch(bool on);
  bool started = false;
  bool watched = false;
  bool bodyInterpolated = false;  // the body drew itself between steps before the smoother took over
  Coroutine recorder;
};
