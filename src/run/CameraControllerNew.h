#pragma once
// A smoothed follow camera: it takes its offsets and field-of-view range from
// the current car's camera settings. In the physics step (time running
// normally) it leads the car with speed and widens the view; while the game is
// paused or slowed it works in the frame instead and holds the car in shot.
// Which scenes carry it is scene design; the run binds only the camera rig.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class Animator;
class Camera;
class ScreenShake;
class Transform;
class VehicleCamera;

class CameraControllerNew : public Component {
 public:
  static inline Ref<CameraControllerNew> instance;

  // --- designer fields ---
  bool isMP = false;
  float camSpeed = 4;  // follow rate of the frame path, per second
  bool isStatic = false;
  float LerpSpeedPos = 10, LerpSpeedPosY = 10;
  float LerpSpeedRot = 1;
  float LerpSpeedFov = 1;
  float timerShake = 0.2f;
  float forceShakeSpeed = 30;
  Vector2 forceShakeMove{0.015f, 0.015f};

  // --- state ---
  Ref<Transform> car;  // the car followed
  Ref<Camera> cam;
  Ref<Animator> animator;
  Ref<ScreenShake> shakeEffect;
  float myX = 0, myY = 0;  // the camera's offset from the car, captured by Set
  bool set = false;

  CameraControllerNew();
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // Binds to the current player car; the first successful call captures the offset.
  void Set();
  void Shake();
  void ShakeDisable();

  // The two paths, with their step or frame length.
  void PhysicsStep(float dt);
  void FrameStep(float dt);

  // Speed over top speed, 0 when the top speed is not positive.
  static float SpeedShare(float speed, float topSpeed);

 private:
  void Bind(const VehicleCamera& settings);
  void Follow(const VehicleCamera& settings, float dt);
  static void SetBodyInterpolation(bool on);
};
