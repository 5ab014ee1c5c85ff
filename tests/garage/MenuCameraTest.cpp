// The showroom's orbit camera, the loading screens' hints, the turning
// decoration and the blurred window backgrounds.

#include "garage/MenAndWomenAutoRotate.h"
#include "garage/SovetController.h"
#include "garage/UIBlur.h"
#include "garage/camMainMenu.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class MenuCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* camObject = GameObject::Create("MainCamera");
    camObject->tag = "MainCamera";
    camera = camObject->AddComponent<Camera>();
    pivot = GameObject::Create("point1");
    orbit = GameObject::Create("Orbit")->AddComponent<camMainMenu>();
    orbit->point1 = pivot;
    orbit->ChoseCar(1);
  }
  void TearDown() override { Input::SetAxis("Vertical", 0); }
  void Run(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) orbit->ORBIT(dt);
  }
  EngineWorld world;
  Camera* camera = nullptr;
  GameObject* pivot = nullptr;
  camMainMenu* orbit = nullptr;
};

TEST_F(MenuCamera, ElevationStaysWithinLimitsWhileDragged) {
  ASSERT_EQ(orbit->playerCar.Get(), pivot->transform);
  ASSERT_EQ(orbit->cam.Get(), camera);
  for (float axis : {-1.0f, 1.0f}) {
    Input::SetAxis("Vertical", axis);
    Run(60);
    EXPECT_GE(orbit->orbitY, 20.0f);
    EXPECT_LE(orbit->orbitY, 80.0f);
    const float pitch = camera->transform->EulerAngles().x;
    EXPECT_GE(pitch, 19.9f);
    EXPECT_LE(pitch, 80.1f);
  }
}

// Without input the pivot turns 1 degree a second (90 at 90 s, a full turn in
// 360 s), and the distance eases to the car's hint.
TEST_F(MenuCamera, CirclesOnceIn360SecondsAndEasesToHints) {
  orbit->SetHints(7, 2, 0.5f);
  Run(90);
  EXPECT_NEAR(pivot->transform->EulerAngles().y, 90.0f, 0.5f);
  EXPECT_NEAR(orbit->curDist, 7.0f, 0.01f);
  EXPECT_NEAR(orbit->curHeight, 2.0f, 0.01f);
  Run(270);
  const float yaw = pivot->transform->EulerAngles().y;
  EXPECT_NEAR(std::min(yaw, 360.0f - yaw), 0.0f, 0.5f);
}

TEST(SovetHints, TextChangesEvery10SecondsPictureStays) {
  EngineWorld world;
  auto* hints = GameObject::Create("winLoad")->AddComponent<SovetController>();
  hints->textSovet = GameObject::Create("text")->AddComponent<Text>();
  for (int i = 0; i < 4; ++i) hints->imgs.push_back(GameObject::Create("img"));
  hints->Start();
  auto shown = [&] {
    int n = 0, which = -1;
    for (size_t i = 0; i < hints->imgs.size(); ++i)
      if (hints->imgs[i]->ActiveSelf()) ++n, which = static_cast<int>(i);
    return n == 1 ? which : -1;
  };
  const int picture = shown();
  ASSERT_GE(picture, 0);
  EXPECT_EQ(hints->textSovet->text.rfind("sovet", 0) == 0 || !hints->textSovet->text.empty(), true);
  hints->timer = 10;
  Time::deltaTime = 9.9f;
  hints->Update();
  EXPECT_NEAR(hints->timer, 0.1f, 1e-4f);
  Time::deltaTime = 0.2f;
  hints->Update();
  EXPECT_FLOAT_EQ(hints->timer, 10.0f);  // a new hint, the timer set again
  EXPECT_EQ(shown(), picture);
}

// The turning speed is scaled by the first frame's time, then applied per physics step.
TEST(ShowroomDecoration, TurnsByTheFirstFramesScaledDegreesEachStep) {
  EngineWorld world;
  auto* turn = GameObject::Create("Decoration")->AddComponent<MenAndWomenAutoRotate>();
  turn->rotation_y = 50;
  Time::deltaTime = 0.02f;
  turn->Start();
  for (int i = 0; i < 90; ++i) turn->FixedUpdate();
  EXPECT_NEAR(turn->transform->EulerAngles().y, 90.0f, 0.01f);
}

// A blurred background is drawn with one blur material, made at the first
// enable and kept through later ones, whose strength follows `blurSize` each
// frame, whatever material the image has; without the blur it draws as before.
TEST(WindowBlur, TheBackgroundDrawsWithOneBlurMaterialFollowingItsSize) {
  EngineWorld world;
  GameObject* bg = GameObject::Create("bg");
  auto* image = bg->AddComponent<Image>();
  image->material = std::make_shared<Material>("own");
  auto* blur = bg->AddComponent<UIBlur>();
  Material* drawn = image->MaterialForRendering();
  ASSERT_NE(drawn, image->material.get());
  EXPECT_EQ(drawn->shader, UIBlur::kShader);
  blur->blurSize = 8;
  Engine::StepFrames(1);
  EXPECT_FLOAT_EQ(drawn->GetFloat(UIBlur::kBlurProperty), 8.0f);

  blur->SetEnabled(false);
  EXPECT_EQ(image->MaterialForRendering(), image->material.get());
  blur->SetEnabled(true);
  EXPECT_EQ(image->MaterialForRendering(), drawn);
  EXPECT_EQ(blur->GetModifiedMaterial(&Graphic::DefaultMaterial()), drawn);
}

}  // namespace
