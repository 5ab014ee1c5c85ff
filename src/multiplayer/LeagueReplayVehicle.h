#pragma once
// Drives a car that has the vehicle controller from its body's own motion: the
// displacement of each frame becomes the gas, and its heading against the car's
// forward becomes the steering.

#include "platform/engine.h"
#include "platform/math.h"

class VehicleController;

class LeagueReplayVehicle : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  Ref<Transform> tr;
  Ref<VehicleController> carController;
  Ref<Transform> wheel_FL, wheel_FR, wheel_RL, wheel_RR;
  Vector3 prevPos, prevPosAngle;
  Quaternion prevRot;
  float angle = 0;  // degrees
  Vector3 dir;
  float horSpeed = 100;
  float vertSpeed = 100;
  float timer = 0;

  // The steering of a heading angle (degrees): 1 from above 10 to below 160, −1 mirrored, else 0.
  static int SteeringFor(float angleDegrees);
  // One frame's step from a displacement (world) seen from the car's pose.
  void Step(float deltaTime);

 private:
  bool warnedNoController = false;
};
