#pragma once
// The Football mode: push the ball into the goal.

#include "platform/engine.h"

class DailyMode_Football : public Component {
 public:
  static inline Ref<DailyMode_Football> instance;

  // --- designer fields ---
  Ref<GameObject> objs;

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
};
