#pragma once
// The developer's turntable for car pictures (the "studio" scene): shows one car
// of `cars` at `resp`, turns slowly; A shows the previous car, D the next.

#include "platform/engine.h"

class MP_Car;
class VehicleController;

class SpawnCarStudio : public Component {
 public:
  std::vector<std::string> cars;  // car template names
  Ref<Transform> resp;
  int currentCar = 0;
  float speed = 1;  // degrees per second
  Ref<VehicleController> car;
  Ref<MP_Car> mp_car;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;
  // Steps `currentCar` by `i` (wrapping at either end) and shows that car.
  void ChangeCar(int i);

 private:
  Ref<GameObject> model;
};
