#pragma once
// A race relay in this process with the game's rooms client on it, and a race
// scene written for the test loaded over a fresh world.

#include "platform/engine.h"
#include "platform/rooms.h"
#include "platform/rooms/RoomsClient.h"
#include "rooms/RoomsServer.h"

#include <gtest/gtest.h>

#include <memory>

class RelayFixture : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Shutdown(); }
  // Starts the relay, installs a client of it and loads `sceneText` as `sceneName`.
  void StartRelayAndLoad(const char* sceneText, const char* sceneName) {
    ASSERT_TRUE(server.Start({}, nullptr));
    RoomsClientConfig config;
    config.host = "127.0.0.1";
    config.port = server.Port();
    client = std::make_shared<RoomsClient>(config);
    Rooms::Install(client);
    ASSERT_TRUE(SceneManager::LoadSceneFromText(sceneText, sceneName).empty());
    Engine::StepFrames(2);
  }
  void TearDown() override {
    Engine::Shutdown();
    Rooms::Uninstall();
    client.reset();
    server.Stop();
  }

  RoomsServer server;
  std::shared_ptr<RoomsClient> client;
};
