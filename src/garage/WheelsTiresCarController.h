#pragma once
// Dresses every wheel of a single-player car with its wheel template (Wheel_SUV or
// Wheel_Truck) and the car's equipped disk and tyre when the car starts. The car
// that started last is the one in the garage (`instance`); the disk and tyre
// window previews on its dressed wheels.

#include "platform/engine.h"

#include <string>
#include <vector>

class DiskTire;

class WheelsTiresCarController : public Component {
 public:
  static inline Ref<WheelsTiresCarController> instance;

  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::vector<Ref<Transform>> wheels;      // mount points of the right side
  std::vector<Ref<Transform>> wheelsLeft;  // mount points of the left side
  std::string wheel;                       // the wheel template, holding a DiskTire
  float s = 1;                             // wheel scale

  void Start() override;

  // The key prefix of this car: its object's name, "<template>(Clone)".
  std::string KeyPrefix() const;
  // The DiskTire of the wheel template (read once from the first dressed wheel).
  DiskTire* Catalogue() const;
  // The wheels this car dressed (still alive).
  std::vector<DiskTire*> Dressed() const;
  // Shows disk (type 0) or tyre (type 1) `index` on every dressed wheel.
  void ShowOnWheels(int type, int index);

  // A stored index the lists can show: outside them (an older save, a grant) reads 0.
  static int IndexWithin(int stored, int count, const std::string& key);

 private:
  void Dress(Transform* mount, float yaw, int disk, int tire);
  std::vector<Ref<DiskTire>> dressed;
};
