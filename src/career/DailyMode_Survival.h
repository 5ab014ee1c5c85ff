#pragma once
// The Survival mode: get past the hazards to the finish.

#include "platform/engine.h"

class DailyMode_Survival : public Component {
 public:
  static inline Ref<DailyMode_Survival> instance;

  // --- designer fields ---
  Ref<Transform> trParent_CrashObj;

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
};
