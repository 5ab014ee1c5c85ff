#pragma once
// A lift on a kinematic body: the first car to enter is boxed in by two walls,
// a second later the lift rises `posY_Finish` above its start over `time`
// seconds (eased), and the exit wall opens near the top. The car rides on it
// by contact. A restart brings it back to its bottom within 0.1 s and re-arms it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>

class BoxCollider;
class GameObject;
class Rigidbody;
class Transform;

class Elevator : public Component {
 public:
  // --- designer fields ---
  float time = 3;
  float posY_Finish = 0;  // world height of the top; the rise above the start after Start
  Ref<GameObject> border, borderRight;

  // --- runtime ---
  Ref<BoxCollider> trigger;
  Vector3 pos_Start, pos_Finish, posToMove;
  Ref<Transform> player;
  Ref<Rigidbody> rb;
  std::string id;  // names the lift's tween
  bool isTriggerEnter = false;
  int rides = 0;   // rides started in this scene

  Elevator();
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  // A car root entered the trigger.
  void Enter(GameObject* root);
  void Move();
  void Restart();
  void MoveFinishCar();
  std::string TweenName() const { return "Move_Platform_" + id; }

 private:
  void Place(Vector3 p);
};
