#pragma once
// The crash sensor on the driver's head inside every car. Each physics step it
// casts a short ray along the head's up direction (the head touching the ground
// ends the run) and watches the car's attitude to count flips.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class GameObject;
class Rigidbody;
class Transform;

class HeadController : public Component {
 public:
  // Layers the head ray does not count: pass-through objects and car parts.
  static constexpr int kIgnoredLayerA = 11;
  static constexpr int kIgnoredLayerB = 13;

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
  // What the head ray met: `hit` false for nothing; the hit object's layer and root.
  void HeadHit(bool hit, int layer, GameObject* root);

  static bool IsUpsideDown(float qx) { return (qx > -0.75f && qx < -0.65f) || (qx > 0.55f && qx < 0.75f); }
  static bool IsUpright(float qx) { return qx > -0.11061f && qx < 0.1154f; }

 private:
  bool IsPlayersCar() const;
  void Crash();
};
