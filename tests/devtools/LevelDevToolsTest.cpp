// The developer keys and the mouse drag of a development build, and the
// developer scene that brings them over the physics test ground.

#include "devtools/ArrowsController.h"
#include "devtools/DevScenes.h"
#include "devtools/NewArrows.h"
#include "devtools/Nl_DragObject.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct DevKeys : ::testing::Test {
  EngineWorld world;
  static void PressFor(KeyCode key, int frames = 1) {
    Input::SetKey(key, true);
    Engine::StepFrames(frames);
    Input::SetKey(key, false);
    Engine::StepFrames(1);
  }
};

TEST_F(DevKeys, SpacePlaysTheExplosionAndRemovesTheObject) {
  // Space plays the "Explode" clip and removes the object once it has run.
  GameObject* arrows = GameObject::Create("Arrows");
  auto* animator = arrows->AddComponent<Animator>();
  animator->clips.push_back(Animator::Clip{"Explode", 0.8f});
  auto* explode = arrows->AddComponent<ArrowsController>();
  Engine::StepFrames(1);
  EXPECT_FLOAT_EQ(explode->AnimationTime, 0.8f);
  PressFor(KeyCode::Space);
  EXPECT_EQ(animator->triggerLog, std::vector<std::string>{"Explode"});
  Ref<GameObject> gone = arrows;
  Engine::RunSeconds(0.6);
  EXPECT_TRUE(gone);
  Engine::RunSeconds(0.3);
  EXPECT_FALSE(gone);
}

// The physics ground loads clean on its own, without a developer object; with the
// developer scenes on, its keys, arrows and drag box come over it, and come again
// when Return loads the ground anew.
TEST_F(DevKeys, TheDeveloperSceneComesOverThePhysicsGroundAndReturnReloadsBoth) {
  ASSERT_TRUE(SceneManager::LoadScene("physics_test"));
  EXPECT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors()[0];
  Engine::StepFrames(1);
  EXPECT_EQ(Object::FindObjectOfType<NewArrows>(), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Nl_DragObject>(), nullptr);
  EXPECT_EQ(DevScenes::Over("menu"), "dev_menu");
  EXPECT_EQ(DevScenes::Over("level_1"), "");

  DevScenes::Install();
  ASSERT_TRUE(SceneManager::LoadScene("physics_test"));
  Engine::StepFrames(1);
  EXPECT_TRUE(SceneManager::LastLoadErrors().empty()) << SceneManager::LastLoadErrors()[0];
  ASSERT_NE(Object::FindObjectOfType<NewArrows>(), nullptr);
  EXPECT_NE(Object::FindObjectOfType<ArrowsController>(), nullptr);
  EXPECT_NE(Object::FindObjectOfType<Nl_DragObject>(), nullptr);
  Ref<NewArrows> before = Object::FindObjectOfType<NewArrows>();
  PressFor(KeyCode::Return);
  Engine::StepFrames(1);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "physics_test");
  EXPECT_FALSE(before);
  EXPECT_EQ(Object::FindObjectsOfType<NewArrows>().size(), 1u);
}

TEST_F(DevKeys, LeftAltAndTheRightButtonCarryABodyUnderThePointer) {
  Device::SetScreenSize(1920, 1080);
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = "MainCamera";
  camObject->transform->SetPosition(Vector3{0, 0, -10});
  camObject->AddComponent<Camera>();
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider>();
  auto* body = box->AddComponent<Rigidbody>();
  body->SetUseGravity(false);  // it stays where the pointer finds it
  auto* drag = box->AddComponent<Nl_DragObject>();
  Engine::StepFrames(1);
  const Vector3 centre{960, 540, 0};

  // The right button alone, or off the object, takes nothing.
  Input::SetMousePosition(centre);
  PressFor(KeyCode::Mouse1);
  EXPECT_FALSE(drag->isTaken);
  Input::SetKey(KeyCode::LeftAlt, true);
  Input::SetMousePosition(Vector3{100, 100, 0});
  PressFor(KeyCode::Mouse1);
  EXPECT_FALSE(drag->isTaken);

  Input::SetMousePosition(centre);
  Input::SetKey(KeyCode::Mouse1, true);
  Engine::StepFrames(1);
  EXPECT_TRUE(drag->isTaken);
  EXPECT_FALSE(body->useGravity);
  EXPECT_NEAR(drag->distanceZ, 10, 1e-3f);
  // A quarter screen to the right carries it along at its distance, without falling.
  Input::SetMousePosition(Vector3{1440, 540, 0});
  Engine::RunSeconds(0.5);
  const float tanHalf = std::tan(30 * Mathf::Deg2Rad);
  EXPECT_NEAR(body->Position().x, 0.5f * tanHalf * (1920.0f / 1080.0f) * 10, 0.05f);
  EXPECT_NEAR(body->Position().y, 0, 0.05f);
  Input::SetKey(KeyCode::LeftAlt, false);
  Input::SetKey(KeyCode::Mouse1, false);
  Engine::StepFrames(2);
  EXPECT_FALSE(drag->isTaken);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->constraints, RigidbodyConstraintsNone);
  Device::SetScreenSize(1280, 720);
}


}  // namespace
