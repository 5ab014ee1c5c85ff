/*
 * Polls the on-screen buttons once a frame and writes their values into the car's
 * VehicleController, or into VehicleRules' own fields when the car has no controller. The layout
 * number decides both which buttons are read and which layout root is visible, so Awake loads it
 * before SetType applies it.
 */
#include "run/MobileInputController.h"

#include "core/stores/SettingsStore.h"
#include "platform/vehicle.h"
#include "run/PedalButton.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(MobileInputController)

void MobileInputController::Describe(FieldVisitor& f) {
  // The layout itself comes from the settings store ("typeControll"), never from content.
  f("gas", gas);
  f("brake", brake);
  f("gas1", gas1);
  f("brake1", brake1);
  f("left", left);
  f("right", right);
  f("type1", type1);
  f("type2", type2);
}

void MobileInputController::Awake() {
  Singleton::Register(instance, this);
  // With no gas or brake of its own, layout 2 shares layout 1's button, so Gas() and CopyPedals
  // find one in either layout.
  if (!gas1) gas1 = gas;
  if (!brake1) brake1 = brake;
  type = SettingsStore::GetInt("typeControll", 1);
  SetType();
}

void MobileInputController::OnDestroy() {
  // Only the registered instance clears the reference; destroying another copy leaves it in place.
  if (instance.Get() == this) instance.Reset();
}

void MobileInputController::SetType() {
  SettingsStore::SetInt("typeControll", type);
  SettingsStore::Save();
  // Any number but 1 counts as layout 2, the same split CopyPedals and Gas() use.
  const bool first = type == 1;
  if (type1) type1->SetActive(first);
  if (type2) type2->SetActive(!first);
}

PedalButton* MobileInputController::Gas() const { return type == 1 ? gas.Get() : gas1.Get(); }
PedalButton* MobileInputController::Brake() const { return type == 1 ? brake.Get() : brake1.Get(); }

void MobileInputController::CopyPedals() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) return;
  // An unassigned button reads as 0, so its input is released instead of keeping last frame's
  // value.
  auto value = [](const Ref<PedalButton>& b) { return b ? b->input : 0.0f; };
  VehicleController* c = car->controller.Get();
  float& throttle = c != nullptr ? c->throttleInput : car->throttleInput;
  float& brakeIn = c != nullptr ? c->brakeInput : car->brakeInput;
  float& leftIn = c != nullptr ? c->leftInput : car->leftInput;
  float& rightIn = c != nullptr ? c->rightInput : car->rightInput;
  if (type == 1) {
    throttle = value(gas);
    brakeIn = value(brake);
  } else {
    throttle = value(gas1);
    brakeIn = value(brake1);
    leftIn = value(left);
    rightIn = value(right);
  }
}

void MobileInputController::Update() { CopyPedals(); }
