#pragma once
// The car's winch: the HUD's winch button asks for a hook point ahead (on the
// "Default" layer), a rope is tied there and pulls the car with `power` every
// physics step until it is released: by the release button, a rope longer than
// 30, the car more than 2 past the anchor, a crash or the end of the run.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class LineRenderer;
class Rigidbody;
class RopeJoint;
class Transform;

class Winch : public Component {
 public:
  static inline Ref<Winch> instance;
  static constexpr float kMaxRope = 30;
  static constexpr float kPastAnchor = 2;

  // --- designer fields ---
  Ref<Transform> beginWinch;  // where the rope starts on the car
  Ref<LineRenderer> winch;    // the rope drawn on screen
  float power = 1000;
  Vector3 offsetRay{20, 50, 0};

  // --- runtime ---
  int layerMask = 0;
  Ref<Rigidbody> rg;
  Vector3 position;  // the anchor
  bool goWingh = false;
  bool can = false;
  Ref<RopeJoint> rope;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // Looks for an anchor ahead of the car; true when the rope is tied.
  bool Search();
  // Lets go of the rope (the rope's constraint goes with it).
  void Release();

 private:
  Vector3 RopeStart() const;
  void LetGo();
};
