#pragma once
// The game's own driving rules on top of the platform's vehicle controller:
// the player-car registration, fuel and its burn, the "Engine" and "Fuel"
// boosters, air control with the pedals, air time, the righting of an
// overturned car in god mode, the water flag and each wheel's ground flag.
// It sits next to the vehicle controller on the car's root; the platform keeps
// no game rule.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <cstdint>
#include <functional>
#include <vector>

class GameObject;
class MP_Car;
class Rigidbody;
class VehicleController;

class VehicleRules : public Component {
 public:
  // The player's car: the last car made without a race network view.
  static inline Ref<VehicleRules> instance;
  // The race identity the race gave a car root (none outside a race). A car with
  // a race network view never becomes the player's car by being made.
  // Tests may replace it; unset, the race car is the root's own `MP_Car` component.
  static inline std::function<const MP_Car*(const GameObject& root)> raceCarOf;
  static const MP_Car* RaceCarOf(const GameObject& root);

  // --- designer fields and state ---
  bool isBot = false;
  float fuelMax = 60;       // base capacity
  float fuel = 0;           // may go below 0
  float coef4level = 0.65f; // throttle share of the burn; 1 except on "level_4"
  bool isWater = false;
  float forceRot = 500000;  // strength of air control
  bool fly = false;
  float timeFly = 0;
  bool mp = false;
  float tutorialRotationX = 0;
  bool isRotGas = false;
  bool isResetInertion = false;
  int32_t groundLayers = -1;      // layers the wheels stand on
  std::vector<bool> wheelGround;  // per wheel: touches the ground
  float overturnTimer = 0;

  // The platform's controller of this car; its per-frame steps run the rules.
  Ref<VehicleController> controller;

  // --- pedals (0..1): the controller's inputs, or these on a car without one ---
  float throttleInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, handbrakeInput = 0;
  float Throttle() const;
  float BrakePedal() const;
  float LeftPedal() const;
  float RightPedal() const;

  VehicleRules();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  // --- what others read and call ---
  float Speed() const;  // km/h
  float EffectiveThrottle() const;
  void HoldPedals();    // throttle and brake to 0 this frame
  void SetHandbrake(float value);
  bool IsAllWheelInGround() const;
  int WheelsOffGround() const;
  void SetInterpolation();
  Rigidbody* Body() const;

  // --- the platform controller's values the car settings scale ---
  float TopSpeed() const;
  void SetTopSpeed(float kmh);
  float EngineTorque() const;
  void SetEngineTorque(float torque);
  // Sets each wheel's ground flag from a ray down its suspension.
  void GroundStep();

  // --- the rules, one step each, in this order among the controller's steps ---
  void OverturnStep(float dt, float speedKmh, float rollDegrees);
  // The layout of the on-screen controls, 0 without them.
  static int ControlType();
  void FuelStep(float dt, float effectiveThrottle);
  // `controlType` is the on-screen layout (1 pedals, 2 pedals and tilt buttons);
  // 0 when there are no on-screen controls, which gives no air control.
  void AirControlStep(float dt, int offGround, int controlType);
  void AirTimeStep(float dt, int offGround, int wheelCount);

  // Litres per second at an effective throttle.
  static float BurnRate(float effectiveThrottle, float coef4level);
  // The car lies on its side or roof (roll strictly between 60 and 300 degrees).
  static bool IsOverturned(float rollDegrees) { return rollDegrees > 60 && rollDegrees < 300; }

 private:
  int waterVolumes = 0;  // "Water" triggers the car is inside; they may overlap
  float topSpeed = 120;      // km/h
  float engineTorque = 1500;
  float minEngineRPM = 800, maxEngineRPM = 6000;
};
