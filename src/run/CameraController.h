#pragma once
// The camera rig of every single-player level, daily mode and race scene: the
// parent of the main camera. It sits at a fixed offset from the car it follows,
// widens the field of view with speed, shakes the camera on some tricks and
// holds the level's rain object and finish particles.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class Animator;
class Camera;
class CameraShake;
class GameObject;
class Transform;

class CameraController : public Component {
 public:
  static inline Ref<CameraController> instance;

  // --- designer fields ---
  bool isMP = false;
  Ref<Camera> cam;
  float minFOV = 50, maxFOV = 70;
  float chance = 30;  // percent chance that a collision or crate trick shakes the camera
  float shakeDuration = 0.2f;
  float shakeAmount = 0.1f;
  bool isTest = false;
  Ref<GameObject> finishParticles;
  Ref<GameObject> rain;

  // --- state ---
  Ref<Transform> car;  // the car followed
  Ref<Animator> animator;
  Vector3 koef{0.7f, 1, -8};  // offset of the rig from the car
  Ref<CameraShake> shakeEffect;
  bool finish = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // Binds the rig to the current player car (nothing when there is none).
  void Set();
  void Shake();

  // Where the field of view heads at a speed in km/h (not clamped above 90).
  static float FovTarget(float speed, float minFOV, float maxFOV);
};
