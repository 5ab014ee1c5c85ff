#include "multiplayer/MP_Car.h"
#include "run/VehicleRules.h"

#include "platform/engine.h"

#include <gtest/gtest.h>

namespace {

// A car root that carries the other device's race identity is a remote copy:
// made after the player's car, it never takes the player-car slot.
TEST(RaceCar, TheOtherDevicesCarNeverBecomesThePlayerCar) {
  EngineWorld world;
  GameObject* mine = GameObject::Create("MyCar");
  mine->AddComponent<VehicleRules>();
  ASSERT_EQ(VehicleRules::instance.Get(), mine->GetComponent<VehicleRules>());

  GameObject* remote = GameObject::Create("RemoteCar");
  MP_Car* race = remote->AddComponent<MP_Car>();
  race->hasNetworkView = true;
  race->viewIsMine = false;
  remote->AddComponent<VehicleRules>();
  EXPECT_EQ(VehicleRules::RaceCarOf(*remote), race);
  EXPECT_EQ(VehicleRules::instance.Get(), mine->GetComponent<VehicleRules>());
  EXPECT_EQ(VehicleRules::RaceCarOf(*mine), nullptr);
}

}  // namespace
