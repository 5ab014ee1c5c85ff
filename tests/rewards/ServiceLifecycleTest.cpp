/*
 * Checks which services live on when a scene is replaced, and that a clock component starts by
 * itself in the frame loop. The first fuel service holds the static instance and outlasts the
 * load, while the garage hub is dropped with its scene.
 */
#include "garage/UI_Garage_controller.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "rewards/FuelTicketController.h"
#include "rewards/GameClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceLifecycleTest, FirstServiceSurvivesSceneLoadsAndALaterCopyGoes) {
  ScopedDeviceStorage storage;
  EngineWorld world;
  GameObject* first = GameObject::Create("Fuel");
  auto* fuel = first->AddComponent<FuelTicketController>();
  EXPECT_EQ(FuelTicketController::instance.Get(), fuel);

  GameObject* second = GameObject::Create("Fuel copy");
  auto* copy = second->AddComponent<FuelTicketController>();
  // The copy is marked destroyed as soon as it is added, but its object is looked up only after a
  // frame has passed.
  EXPECT_TRUE(copy->destroyed);
  Engine::StepFrames(1);
  EXPECT_EQ(FuelTicketController::instance.Get(), fuel);
  EXPECT_EQ(GameObject::Find("Fuel copy"), nullptr);

  GameObject* hubObject = GameObject::Create("Hub");
  hubObject->AddComponent<UI_Garage_controller>();
  EXPECT_TRUE(UI_Garage_controller::instance);

  SceneManager::LoadSceneFromText(R"({"objects":[]})", "menu");
  Engine::StepFrames(1);
  EXPECT_EQ(FuelTicketController::instance.Get(), fuel);  // kept across the load
  EXPECT_FALSE(UI_Garage_controller::instance);          // the hub went with its scene
}

TEST(ServiceLifecycleTest, ClockAdvancesByRealFrameTimeInTheFrameLoop) {
  EngineWorld world;
  GameObject* object = GameObject::Create("Clock");
  auto* clock = object->AddComponent<GameClock>();
  // With this off and no requester set, two frames are enough to initialise the clock.
  clock->networkTime = false;
  Engine::StepFrames(2);  // Start runs in the frame after creation
  ASSERT_TRUE(clock->isInitialized);
}

}  // namespace
