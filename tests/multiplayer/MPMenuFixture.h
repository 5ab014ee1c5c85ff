#pragma once
// The multiplayer menu's window built in a test over a catalogue the test fills:
// a fresh world, device storage and player, and helpers that hang the window's
// parts on it.

#include "multiplayer/UIMP_MainMenu.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <memory>

struct MPMenuFixture : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  std::unique_ptr<AllData> data;
  UIMP_MainMenu* menu = nullptr;

  // An empty catalogue, already the current one; the test adds its records.
  void SetUp() override {
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    data = std::make_unique<AllData>();
    AllData::Instance = data.get();
  }
  void TearDown() override {
    AllData::Instance = nullptr;
    PlayerInfo::Reset();
  }
  static GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* object = GameObject::Create(name, parent->transform);
    object->SetActive(active);
    return object;
  }
  static Text* TextOn(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<Text>(); }
};
