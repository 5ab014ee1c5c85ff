#pragma once
// The crash sensor on the driver's head inside every car. Each physics step it
// casts a short ray along the head's up direction (the head touching the ground
// ends a single-player run, bangs the car in a race) and watches the car's
// attitude to count flips.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class GameObject;
class MP_Car;
class Rigidbody;
class Transform;

class HeadController : public Component {
 public:
  // Layers the head ray does not count: pass-through objects and car parts.
  static constexpr int kIgnoredLayerA = 11;
  static constexpr int kIgnoredLayerB = 13;
  // Head ray lengths: a level run, a daily run, a race.
  static constexpr float kRayLevel = 0.5f;
  static constexpr float kRayDaily = 1.5f;
  static constexpr float kRayRace = 0.25f;

  bool control = true;  // the driver is alive
  bool topDown = false;
  Ref<Rigidbody> rb;
  Ref<Transform> trParent;
  float topDownTimer = 0;
  float canBangTimer = 0;
  bool isGodMode = false;
  bool isCollideHead = false;
  std::string sceneName;
  bool wasCrash = false;
  bool isCanAddTrickFlip = false;
  bool isCanBang = true;
  int flips = 0;  // flips this sensor counted

  HeadController();
  void Start() override;
  void FixedUpdate() override;
  void Describe(FieldVisitor& f) override;
  void ResetCanBang() { isCanBang = true; }

  // One sensor step of `dt` seconds.
  void Step(float dt);
  // The flip rule on the x part of the car's rotation quaternion.
  void CountFlip(float qx);
  // What the head ray met in a level run: `hit` false for nothing; the hit
  // object and its layer.
  void HeadHit(bool hit, int layer, GameObject* hitObject);
  // The same in a race; `car` is this car's race identity (none: no network view).
  void RaceHit(bool hit, int layer, GameObject* hitObject, const MP_Car* car);
  // The stuck-upside-down rule and the bang re-arm (steps after the ray).
  void StuckStep(float dt, float speed, const MP_Car* car);

  // What the head ray met in a daily run.
  void DailyHit(bool hit, int layer, GameObject* hitObject);

  // A hit the sensor never counts: pass-through layers, no object, or an object
  // that is, or lies under, a checkpoint, a lift or a piece of cargo.
  static bool IsIgnoredHit(int layer, const GameObject* hitObject);

  static bool IsUpsideDown(float qx) { return (qx > -0.75f && qx < -0.65f) || (qx > 0.55f && qx < 0.75f); }
  static bool IsUpright(float qx) { return qx > -0.11061f && qx < 0.1154f; }

 private:
  bool IsPlayersCar() const;
  // A level run: the run controller and the screens both exist and are enabled.
  static bool IsLevelRun();
  // A daily run: its HUD exists.
  static bool IsDailyRun();
  // Ends the daily run as a crash; the sensor stays dead.
  void DailyCrash();
  // This car's race identity, when the race gave it one.
  const MP_Car* RaceCar() const;
  void Crash();
  // Sends the bang of this car when it may (its own network view, not finished, armed).
  void Bang(const MP_Car* car);
  static void ReleaseWinch();
};
