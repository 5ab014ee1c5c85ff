/*
 * Switches on a parent object with its direct children at setup, and reports a win as 1 and a loss
 * as 0.
 */
#include "career/DailyMode_Survival.h"

DUSTLINE_COMPONENT(DailyMode_Survival)

void DailyMode_Survival::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Survival::Describe(FieldVisitor& f) { f("trParent_CrashObj", trParent_CrashObj); }

void DailyMode_Survival::Setup() {
  if (trParent_CrashObj) {
    trParent_CrashObj->gameObject->SetActive(true);
    // A child can be inactive on its own, so activating the parent alone might leave it hidden.
    for (int i = 0; i < trParent_CrashObj->ChildCount(); ++i) trParent_CrashObj->GetChild(i)->gameObject->SetActive(true);
  }
  Log::Debug("SetupMode...OK!");
}

int DailyMode_Survival::Finish(bool win) { return win ? 1 : 0; }
