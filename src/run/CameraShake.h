#pragma once
// Jitters the camera inside the rig for a short time; in test mode it shakes
// for 5 s and rests for 5 s, over and over.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class Transform;

class CameraShake : public Component {
 public:
  Ref<Transform> camTransform;  // the object jittered; this one when unset
  float shakeDuration = 0;      // remaining shake time
  float shakeWaitDuration = 0;  // remaining rest between test shakes
  bool isWait = false;
  bool isShake = false;
  float shakeAmount = 0.1f;
  Vector3 originalPos;
  bool isTest = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // Shakes for `seconds` from now (a shake under way restarts its time).
  void StartShake(float seconds);
};
