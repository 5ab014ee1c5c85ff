/*
 * Tracks the pieces of cargo and ends the run when none is left. Pieces enter through Register and
 * leave through Unregister or by being destroyed, which Update notices. A win scores the number
 * still held, a loss 0.
 */
#include "career/DailyMode_Cargo.h"

#include "career/Cargo.h"
#include "career/DailyModeController.h"

#include <algorithm>

DUSTLINE_COMPONENT(DailyMode_Cargo)

void DailyMode_Cargo::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Cargo::Describe(FieldVisitor& f) { f("objs", objs); }

void DailyMode_Cargo::Register(Cargo* piece) {
  cargos.emplace_back(piece);
  isInit = true;
}

void DailyMode_Cargo::Unregister(Cargo* piece) {
  std::erase_if(cargos, [piece](const Ref<Cargo>& c) { return !c || c.Get() == piece; });
}

void DailyMode_Cargo::Setup() {
  // Counted at set-up, so pieces lost before then are not part of the maximum.
  cargosMax = static_cast<int>(cargos.size());
  if (objs) objs->SetActive(true);
  Log::Debug("SetupMode...OK!");
}

void DailyMode_Cargo::Update() {
  if (!DailyModeController::RuleRuns(DailyModeType::Cargo)) return;
  std::erase_if(cargos, [](const Ref<Cargo>& c) { return !c; });
  // isInit tells a lost load from one that has not registered yet.
  if (isInit && cargos.empty()) DailyModeController::instance->Finish(FinishType::NoCargo);
}

int DailyMode_Cargo::Finish(bool win) {
  if (!win) return 0;
  const int left = static_cast<int>(cargos.size());
  Log::Debug("Finish...OK! Довезли груза: {}/{}", left, cargosMax);
  return left;
}
