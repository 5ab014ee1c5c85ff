#pragma once
// The race map's objects. A checkpoint line across a lane (equally named in
// both lanes): a plain one moves the car's respawn point, a fall one under a gap
// bangs the car, the finish one ends its race. A mine blows up the car that
// touches it. Both act only for a root tagged "Player" whose race car is driven
// here and has not finished; what they do travels to the other device as an event.

#include "platform/engine.h"

#include <string>

class MP_Car;

class MP_Checkpoint : public Component {
 public:
  bool isFall = false;
  bool isFinish = false;
  bool isPassed = false;
  std::string ID;  // its object's name
  void Start() override;
  void Describe(FieldVisitor& f) override;
  void OnTriggerEnter(Collider& other) override;
  // The race car of a collider's root, when that car is driven here and racing; else null.
  static MP_Car* OwnRacingCar(Collider& other);
};

class MP_Obj : public Component {
 public:
  std::string ID;  // its object's name
  std::string explosion;
  void Start() override { ID = gameObject->name; }
  // The explosion where the mine was, and the mine gone; nothing the second time.
  void Bang();
  void OnTriggerEnter(Collider& other) override;
};
