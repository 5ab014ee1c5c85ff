/*
 * Shows the mode's objects at set-up and scores 1 for a win; the goal itself is detected by
 * DailyMode_Checkpoint.
 */
#include "career/DailyMode_Football.h"

DUSTLINE_COMPONENT(DailyMode_Football)

void DailyMode_Football::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Football::Describe(FieldVisitor& f) { f("objs", objs); }

void DailyMode_Football::Setup() {
  if (objs) objs->SetActive(true);
  Log::Debug("SetupMode...OK!");
}

int DailyMode_Football::Finish(bool win) { return win ? 1 : 0; }
