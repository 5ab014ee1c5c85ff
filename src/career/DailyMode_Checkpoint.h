#pragma once
// A trigger of a daily run: the finish (isFinish), a fall zone (isFall) or a
// gate that only marks itself passed. In Football only the ball counts.

#include "platform/engine.h"

#include <string>

class DailyMode_Checkpoint : public Component {
 public:
  bool isFinish = false;
  bool isFall = false;
  bool isPassed = false;
  std::string tagCurr = "Player";

  void Describe(FieldVisitor& f) override;
  void OnTriggerEnter(Collider& other) override;
  void Finishing();
};
