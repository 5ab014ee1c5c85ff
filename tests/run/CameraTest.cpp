// The cameras: the rig waiting at the respawn point and following its car, the
// shake restarted by a second shake, the smoothed follow camera at top speed
// and in a pause, and step smoothing that draws between physics poses without
// holding the body back.

#include "RunFixture.h"

#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/CameraController.h"
#include "run/CameraControllerNew.h"
#include "run/CameraShake.h"
#include "run/StepInterpolation.h"

namespace {

struct RigFixture : RunFixture {
  CameraController* rig = nullptr;
  Camera* cam = nullptr;
  void SetUp() override {
    RunFixture::SetUp();
    respawn->transform->SetPosition(Vector3{5, 2, 0});
    GameObject* rigObject = GameObject::Create("CameraRig");
    rig = rigObject->AddComponent<CameraController>();
    cam = GameObject::Create("Main Camera", rigObject->transform)->AddComponent<Camera>();
    cam->fieldOfView = 55;
  }
};

TEST_F(RigFixture, WaitsAtTheRespawnUntilACarIsBoundThenKeepsItsOffset) {
  Engine::StepFrames(30);
  EXPECT_EQ(rig->transform->Position(), (Vector3{5, 2, 0}));
  EXPECT_FLOAT_EQ(cam->fieldOfView, 55);

  VehicleRules* car = PlaceCar(40);
  rig->Set();
  Engine::StepFrames(1);
  EXPECT_EQ(rig->transform->Position(), (Vector3{40.7f, 1, -8}));
  EXPECT_LT(cam->fieldOfView, 55);  // a standing car: the view narrows toward 50
  car->transform->SetPosition(Vector3{60, 3, 0});
  Engine::StepFrames(1);
  EXPECT_EQ(rig->transform->Position(), (Vector3{60.7f, 4, -8}));
}

TEST_F(RigFixture, ASecondShakeRestartsTheShakeTime) {
  Engine::StepFrames(1);  // the rig puts its shake on the camera
  ASSERT_TRUE(rig->shakeEffect);
  CameraShake* shake = rig->shakeEffect.Get();
  rig->Shake();
  Engine::StepFrames(6);  // 0.1 s
  rig->Shake();
  Engine::StepFrames(9);  // 0.15 s after the second
  EXPECT_TRUE(shake->isShake);
  Engine::StepFrames(6);  // 0.25 s after the second
  EXPECT_FALSE(shake->isShake);
  EXPECT_EQ(shake->transform->LocalPosition(), shake->originalPos);
}

struct FollowFixture : RunFixture {
  VehicleController* controller = nullptr;
  VehicleCamera* settings = nullptr;
  CameraControllerNew* follow = nullptr;
  Camera* cam = nullptr;

  void SetUp() override {
    RunFixture::SetUp();
    GameObject* car = GameObject::Create("Car");
    car->transform->SetPosition(Vector3{100, 10, 0});
    controller = car->AddComponent<VehicleController>();
    settings = car->AddComponent<VehicleCamera>();
    controller->cameraSettings = settings;
    controller->SetAsCurrent();
    GameObject* camObject = GameObject::Create("FollowCamera");
    camObject->transform->SetPosition(Vector3{97, 13, -12});
    cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = settings->minFOV;
    follow = camObject->AddComponent<CameraControllerNew>();
    Engine::StepFrames(1);
    follow->Set();
  }
};

TEST_F(FollowFixture, AtTopSpeedItSettlesAtTheWidestViewYawAndLead) {
  EXPECT_FLOAT_EQ(follow->myX, -3);
  EXPECT_FLOAT_EQ(follow->myY, 3);
  controller->speed = controller->maxspeed;
  for (int i = 0; i < 3000; ++i) follow->PhysicsStep(0.02f);
  EXPECT_NEAR(cam->fieldOfView, settings->maxFOV, 1e-3f);
  EXPECT_NEAR(follow->transform->LocalEulerAngles().y, settings->maxYaw, 1e-2f);
  EXPECT_NEAR(follow->transform->Position().x, 100 - 3 + settings->forwardOffset + settings->maxLead, 1e-3f);
  EXPECT_NEAR(follow->transform->Position().z, -12, 1e-6f);  // depth never moves in this path
}

TEST_F(FollowFixture, PausedItJumpsToTheCarPlusItsOffset) {
  follow->transform->SetPosition(Vector3{0, 0, -12});
  Time::timeScale = 0;
  follow->FrameStep(0);
  EXPECT_EQ(follow->transform->Position(), (Vector3{97, 13, -12}));
  Time::timeScale = 1;
}

TEST(FollowCamera, ATopSpeedOfZeroGivesNoLead) {
  EXPECT_FLOAT_EQ(CameraControllerNew::SpeedShare(50, 0), 0);
  EXPECT_FLOAT_EQ(CameraControllerNew::SpeedShare(50, 100), 0.5f);
}

TEST(StepSmoothing, DrawsBetweenTheLastTwoStepsAndLeavesThePhysicsAlone) {
  EngineWorld world;
  auto makeBody = [](const char* name, bool smoothed) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<SphereCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity(Vector3{6, 0, 0});
    body->SetAngularVelocity(Vector3{0, 0, 2});
    if (smoothed) go->AddComponent<StepInterpolation>();
    return body;
  };
  Rigidbody* plain = makeBody("Plain", false);
  Rigidbody* smoothed = makeBody("Smoothed", true);
  smoothed->transform->SetPosition(Vector3{0, 0, 10});  // apart, so they never touch
  plain->transform->SetPosition(Vector3{0, 0, -10});

  float lastPhysicsX = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Engine::StepFrames(1);
    const float drawn = smoothed->transform->Position().x;
    const float physics = smoothed->Position().x;
    EXPECT_LE(drawn, physics + 1e-4f) << frame;  // never ahead of the last step
    EXPECT_GE(drawn, lastPhysicsX - 0.12f - 1e-4f) << frame;  // at most one step (6 m/s x 0.02 s) behind
    lastPhysicsX = physics;
  }
  // The drawn poses are not fed back into the body.
  EXPECT_NEAR(smoothed->Position().x, plain->Position().x, 1e-3f);
  EXPECT_LT(Quaternion::Angle(smoothed->Rotation(), plain->Rotation()), 0.01f);
}

TEST(StepSmoothing, FractionOfAStep) {
  EXPECT_FLOAT_EQ(StepInterpolation::StepFraction(1.01, 1.0, 0.02f), 0.5f);
  EXPECT_FLOAT_EQ(StepInterpolation::StepFraction(1.05, 1.0, 0.02f), 1);
  EXPECT_FLOAT_EQ(StepInterpolation::StepFraction(0.99, 1.0, 0.02f), 0);
  EXPECT_FLOAT_EQ(StepInterpolation::StepFraction(1.01, 1.0, 0), 1);
}

}  // namespace
