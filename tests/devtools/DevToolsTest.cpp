// The developer tools of a development build: the hub's unlock-everything and
// wipe buttons over the shipped menu, and the key copier's round trip.

#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "devtools/DevHubTools.h"
#include "devtools/ReflectionHelpers.h"
#include "devtools/SceneSwitcher.h"
#include "devtools/SpawnCarStudio.h"
#include "platform/vehicle/VehicleController.h"
#include "devtools/SetGetAllKey.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "run/CarPhysicController.h"

#include <gtest/gtest.h>

enum class Weathers : int { Clear = 0, Storm = 1, Unnamed = 2 };
DUSTLINE_ENUM_NAMES(Weathers, {0, "Clear"}, {1, "Storm"})
DUSTLINE_ENUM_DESCRIPTIONS(Weathers, {1, "Heavy storm"})

namespace {

// A description when the table has one, else the name, else the number.
TEST(ReflectionHelpers, DescriptionThenNameThenNumber) {
  EXPECT_EQ(ReflectionHelpers::GetCustomDescription(CarPhysicType::Default), "Default");
  EXPECT_EQ(Description(Weathers::Storm), "Heavy storm");
  EXPECT_EQ(Description(Weathers::Clear), "Clear");
  EXPECT_EQ(Description(Weathers::Unnamed), "2");
}

TEST(DevHubTools, UnblockAllGrantsEverythingAndDeleteAllWipes) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  GameObject::Create("LocationsController")->AddComponent<LocationsController>();  // boot's, surviving loads
  ASSERT_TRUE(SceneManager::LoadScene("menu"));
  Engine::StepFrames(2);
  LocationsController* lc = LocationsController::instance.Get();
  ASSERT_NE(lc, nullptr);
  if (!lc->isLoaded) lc->LoadData("", "");
  ASSERT_FALSE(lc->locationsProgress.empty());
  lc->locationsProgress.front()->SetProgress(false, true, 42.0f, "");
  ASSERT_TRUE(SceneManager::LoadScene("dev_menu", LoadSceneMode::Additive));
  Engine::StepFrames(1);
  GameObject* dev = GameObject::Find("DevMenu");
  ASSERT_NE(dev, nullptr);
  DevHubTools* tools = dev->GetComponent<DevHubTools>();
  ASSERT_NE(tools, nullptr);

  tools->Click_UnblockAll();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 1000000);
  EXPECT_EQ(ProgressStore::GetInt("exp", 0), 1000000);
  for (const auto& area : lc->areasProgress) EXPECT_TRUE(area->isBuyed);
  for (const auto& loc : lc->locationsProgress) EXPECT_TRUE(loc->isBuyed);
  // The finished flag and best time of the played location are kept.
  EXPECT_TRUE(lc->locationsProgress.front()->isFinished);
  EXPECT_FLOAT_EQ(lc->locationsProgress.front()->time, 42.0f);
  EXPECT_FALSE(lc->locationsProgress.back()->isFinished);

  SettingsStore::SetInt("Quality", 1);
  tools->DeleteAll();
  EXPECT_FALSE(ProgressStore::HasKey("money"));
  EXPECT_FALSE(SettingsStore::HasKey("Quality"));
}

class KeyCopier : public ::testing::Test {
 protected:
  EngineWorld world;
  ScopedDeviceStorage storage;
  SetGetAllKey copier;
};

// The start-up round trip: the four test values go out in order and come back.
TEST_F(KeyCopier, RoundTripOfTheStartValues) {
  SettingsStore::SetString("allKeys", "%key1$int%key2$float%key3$bool%key4$string");
  copier.Start();
  EXPECT_EQ(SettingsStore::GetString("allKeysValues", "?"), "%1%1.12313%False%test text");
  ProgressStore::SetInt("key1", 7);
  ProgressStore::SetBool("key3", true);
  copier.LoadAllValuesKeys();
  EXPECT_EQ(ProgressStore::GetInt("key1", 0), 1);
  EXPECT_FLOAT_EQ(ProgressStore::GetFloat("key2", 0), 1.12313f);
  EXPECT_FALSE(ProgressStore::GetBool("key3", true));
  EXPECT_EQ(ProgressStore::GetString("key4", ""), "test text");
}

// Unset keys write an empty text; a mismatched shape restores nothing; a value
// written in a comma format stops the restore at its entry.
TEST_F(KeyCopier, BadShapesAndNumbersRestoreNothingPastThem) {
  copier.SaveAllValuesKeys();
  EXPECT_EQ(SettingsStore::GetString("allKeysValues", "?"), "");

  ProgressStore::SetInt("a", 5);
  SettingsStore::SetString("allKeys", "a$int%b$int");  // no leading "%": one part fewer
  SettingsStore::SetString("allKeysValues", "%9");
  copier.LoadAllValuesKeys();
  EXPECT_EQ(ProgressStore::GetInt("a", 0), 5);

  SettingsStore::SetString("allKeys", "%a$int%f$float%b$int");
  SettingsStore::SetString("allKeysValues", "%9%1,5%3");
  copier.LoadAllValuesKeys();
  EXPECT_EQ(ProgressStore::GetInt("a", 0), 9);
  EXPECT_FALSE(ProgressStore::HasKey("f"));
  EXPECT_FALSE(ProgressStore::HasKey("b"));
}

// No scene is listed, so each pass draws only the notice, right of the anchor.
TEST(SceneSwitcher, ShowsOnlyItsNotice) {
  EngineWorld world;
  auto* picker = GameObject::Create("Picker")->AddComponent<SceneSwitcher>();
  picker->Update();
  picker->Update();
  ASSERT_EQ(DevGui::Items().size(), 1u);
  EXPECT_EQ(DevGui::Items()[0].kind, DevGui::Kind::Label);
  EXPECT_EQ(DevGui::Items()[0].text, "Add scenes to the build settings to enable the scene switcher!");
  EXPECT_FLOAT_EQ(DevGui::Items()[0].rect.x, DevGui::screenWidth - 480.0f);
  EXPECT_FLOAT_EQ(picker->mDropdownRect.x, DevGui::screenWidth - 200.0f);
  EXPECT_TRUE(picker->mItems.empty());
}

// The studio shows one car at a time and wraps past either end of its list.
TEST(SpawnCarStudio, ChangesCarsWrappingAtTheEnds) {
  EngineWorld world;
  ASSERT_TRUE(SceneManager::LoadScene("studio"));
  Engine::StepFrames(2);
  auto* studio = Object::FindObjectOfType<SpawnCarStudio>();
  ASSERT_NE(studio, nullptr);
  const int n = static_cast<int>(studio->cars.size());
  ASSERT_GT(n, 1);
  EXPECT_EQ(studio->currentCar, 0);
  EXPECT_TRUE(studio->car);
  studio->ChangeCar(-1);
  EXPECT_EQ(studio->currentCar, n - 1);
  studio->ChangeCar(1);
  EXPECT_EQ(studio->currentCar, 0);
  Engine::StepFrames(1);
  EXPECT_EQ(studio->transform->ChildCount(), 1);
}

}  // namespace
