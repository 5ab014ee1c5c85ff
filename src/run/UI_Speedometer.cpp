/*
 * Drives two needles and a fuel lamp from VehicleRules::instance. Update passes the frame time to
 * Step, which moves the smoothed speed toward the car's, places both needles and toggles the lamp
 * on a timer; without a car nothing changes.
 */
#include "run/UI_Speedometer.h"

#include "core/CarSettings.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_Speedometer)

void UI_Speedometer::Describe(FieldVisitor& f) {
  f("arrowSpeed", arrowSpeed);
  f("arrowFuel", arrowFuel);
  f("fuelLamp", fuelLamp);
  f("lampSpeed", lampSpeed);
  f("lerpSpeed", lerpSpeed);
}

void UI_Speedometer::Start() {
  if (fuelLamp) fuelLamp->SetActive(false);
}

void UI_Speedometer::Update() { Step(Time::deltaTime); }

void UI_Speedometer::Step(float dt) {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) return;

  // A 0.1 s frame closes 20% of the gap; the factor's cap of 1 stops long frames from
  // overshooting.
  _speed = std::min(std::fabs(_speed + (car->Speed() - _speed) * std::min(1.0f, 2 * dt)), 120.0f);
  // 0 km/h gives 78 degrees, 60 gives 0 and 120 gives -78.
  if (arrowSpeed) arrowSpeed->SetLocalEulerAngles(Vector3{0, 0, -(_speed / 120.0f * 156.0f - 78.0f)});

  const CarSettings* settings = car->gameObject->GetComponent<CarSettings>();
  if (settings == nullptr) settings = CarSettings::instance.Get();
  const float capacity = settings != nullptr && settings->fuelMax > 0 ? settings->fuelMax : car->fuelMax;
  if (capacity > 0) {
    _fuel = std::min(std::max(car->fuel, 0.0f), capacity);
    // An empty tank gives 67 degrees, a full one -71.
    if (arrowFuel) arrowFuel->SetLocalEulerAngles(Vector3{0, 0, -(_fuel / capacity * 138.0f - 67.0f)});
  }

  // The lamp measures against the car's own tank, which a bad capacity of 0 cannot light forever.
  if (!fuelLamp || !(car->fuelMax > 0)) return;
  const float percent = car->fuel / car->fuelMax * 100.0f;
  if (percent < 25) {
    if (timerViewLamp < 1) timerViewLamp += dt * lampSpeed;
    if (timerViewLamp >= 1) {
      timerViewLamp = 0;
      fuelLamp->SetActive(!fuelLamp->ActiveSelf());
    }
  } else if (fuelLamp->ActiveSelf()) {
    fuelLamp->SetActive(false);
  }
}
