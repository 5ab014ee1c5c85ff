#pragma once
// A platform that carries the car to a target point: a qualifying car entering
// becomes its child and the platform moves toward `pos_Finish` at `speed`; it
// stays there. The car leaving is detached.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

class StepInterpolation;
class Transform;

class Dynamic_Platform : public Component {
 public:
  float speed = 1;
  Vector3 pos_Finish;
  bool isMove = false;
  Ref<Transform> player;
  Ref<StepInterpolation> fui;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(FieldVisitor& f) override;
};
