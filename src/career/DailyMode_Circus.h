#pragma once
// The Circus mode: the result is the number of flips.

#include "platform/engine.h"

class DailyMode_Circus : public Component {
 public:
  static inline Ref<DailyMode_Circus> instance;

  // --- designer fields ---
  Ref<GameObject> objs;

  // --- state ---
  int count = 0;  // flips, added by the driver's head sensor

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
};
