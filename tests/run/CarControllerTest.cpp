// The simple stand-alone car: steering on the front wheels, drive or brake on
// the back wheels, and the wheel spin kept inside a turn.

#include "platform/engine.h"
#include "platform/physics.h"
#include "run/CarController.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleCar, FrontSteersBackDrivesOrBrakes) {
  EngineWorld world;
  GameObject* car = GameObject::Create("Car");
  auto* cc = car->AddComponent<CarController>();
  auto* front = GameObject::Create("F", car->transform)->AddComponent<WheelCollider>();
  auto* back = GameObject::Create("B", car->transform)->AddComponent<WheelCollider>();
  cc->WheelColForward = {front};
  cc->WheelColBack = {back};
  struct Case {
    float accel, steer, motor, brake, angle;
  } cases[] = {{1, 0.5f, 130, 0, 20}, {-0.5f, -1, -65, 0, -40}, {0, 0, 0, 50, 0}};
  for (const Case& c : cases) {
    back->motorTorque = 0;
    cc->Drive(c.accel, c.steer);
    EXPECT_FLOAT_EQ(back->motorTorque, c.motor) << c.accel;
    EXPECT_FLOAT_EQ(back->brakeTorque, c.brake) << c.accel;
    EXPECT_FLOAT_EQ(front->steerAngle, c.angle) << c.steer;
  }
}

TEST(SimpleCar, SpinWrapsIntoATurn) {
  EXPECT_FLOAT_EQ(CarController::Spin(350, 0.02f, 100), 2);     // 12 degrees on
  EXPECT_FLOAT_EQ(CarController::Spin(5, 0.02f, -100), 353);    // backwards past 0
  EXPECT_FLOAT_EQ(CarController::Spin(0, 0.02f, 0), 0);
}

}  // namespace
