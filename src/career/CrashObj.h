#pragma once
// A hazard of a daily run (Survival's swinging blocks, Armageddon's meteors):
// it moves, may swing back and forth, and the first touch of the player's car
// ends the run with a crash. A meteor shows a ground marker that shrinks as it
// falls. Hazards are kinematic bodies: they pass through the ground.

#include "platform/engine.h"

#include <string>

class CrashObj : public Component {
 public:
  // --- designer fields ---
  bool isDestroyOnCollide = false;
  Vector3 pingPongVal{};
  float pingPongSpeed = 1;
  bool isMove = false;
  Vector3 moveDirection{0, -1, 0};
  float moveSpeed = 1;
  std::string areaTemplate;  // the ground marker

  // --- state ---
  bool isCollide = false;
  Vector3 startPos{};
  Ref<GameObject> area;
  float areaDistMax = 0, areaDist = 0, areaScaleInit = 0;
  float time = 0;  // game time since start

  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // A new meteor: its fall speed from the car's speed and a marker where it lands.
  void CalculateSpeed();
  // One frame of `dt` seconds.
  void Step(float dt);
  // The player's car (`player`) or anything else touched it at `point`.
  void Hit(bool player, Vector3 point);

  // 0 up to `length` and back, like a bouncing value; 0 for a length of 0.
  static float PingPong(float t, float length);
};
