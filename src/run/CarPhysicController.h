#pragma once
// A car's physics presets: the Default one captured from the car as it was
// made (before upgrades), and designer presets such as Cargo, which the HP
// quest puts on while the cargo rides and takes off once it is lost.

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

#include <vector>

class VehicleController;

enum class CarPhysicType : int { Default = 0, Cargo = 1 };
DUSTLINE_ENUM_NAMES(CarPhysicType, {0, "Default"}, {1, "Cargo"})

class CarPhysic {
 public:
  CarPhysicType typePhys = CarPhysicType::Default;
  float posZ_COM = 0;        // local z of the centre of mass
  float suspDist_Rear = 0;   // rear suspension distance
  float suspDist_Front = 0;  // front suspension distance
  float engineTorque = 0;
  float maxSpeed = 0;
  float maxFuel = 0;

  CarPhysic() = default;
  CarPhysic(CarPhysicType type, float com, float rear, float front, float torque, float speed, float fuel)
      : typePhys(type), posZ_COM(com), suspDist_Rear(rear), suspDist_Front(front), engineTorque(torque),
        maxSpeed(speed), maxFuel(fuel) {}

  // Puts the preset on `car` (the presets' own car, which in a single-player run is the
  // current player car); the tank is filled to `maxFuel`.
  void Setup(VehicleController& car) const;
  void Describe(FieldVisitor& f);
};

class CarPhysicController : public Component {
 public:
  static inline Ref<CarPhysicController> instance;  // the last one made

  std::vector<CarPhysic> physics;  // designer presets; the captured Default is added at Awake
  Ref<VehicleController> carController;

  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // Every preset of that type, in list order; none of it: nothing changes.
  void SetPhysic(CarPhysicType typePhys);
  // The Default preset as the car is now.
  static CarPhysic Capture(const VehicleController& car);
  // The car's upgrades changed its torque, top speed and tank: the Default preset
  // takes them, so dropping a cargo gives the upgraded car back.
  void RefreshDefault(float torque, float speed, float fuel);
};
