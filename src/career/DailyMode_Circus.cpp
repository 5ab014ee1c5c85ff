/*
 * Shows the mode's objects at set-up and returns the flip count as the result, whether the run was
 * won or lost.
 */
#include "career/DailyMode_Circus.h"

DUSTLINE_COMPONENT(DailyMode_Circus)

void DailyMode_Circus::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Circus::Describe(FieldVisitor& f) { f("objs", objs); }

void DailyMode_Circus::Setup() {
  if (objs) objs->SetActive(true);
  Log::Debug("SetupMode...OK!");
}

int DailyMode_Circus::Finish(bool) { return count; }
