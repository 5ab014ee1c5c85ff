// The winch on a small Bullet fixture: where the anchor search hooks, when the
// rope lets go, the upgraded pull, and a rope that pulls with its force every
// physics step whatever the frame rate.

#include "RunFixture.h"

#include "core/CarSettings.h"
#include "platform/render.h"
#include "run/Winch.h"

namespace {

GameObject* Solid(const char* name, Vector3 at, Vector3 size) {
  GameObject* go = GameObject::Create(name);
  go->transform->SetPosition(at);
  go->AddComponent<BoxCollider>()->size = size;
  return go;
}

struct WinchTest : RunFixture {
  GameObject* car = nullptr;
  Winch* winch = nullptr;
  Rigidbody* body = nullptr;

  void Car(Vector3 at, bool withGround = true) {
    if (withGround) Solid("Ground", Vector3{0, -0.5f, 0}, Vector3{400, 1, 20});
    car = GameObject::Create("MiJCar");
    car->tag = "Player";
    car->transform->SetPosition(at);
    car->AddComponent<BoxCollider>()->size = Vector3{2, 1, 1};
    body = car->AddComponent<Rigidbody>();
    body->SetMass(100);
    car->AddComponent<VehicleRules>();
    GameObject* point = GameObject::Create("WinchPoint", car->transform);
    point->transform->SetLocalPosition(Vector3{1.9f, 0, 0});
    winch = car->AddComponent<Winch>();
    winch->beginWinch = point->transform;
    Engine::StepFrames(1);
  }
};

TEST_F(WinchTest, HooksOnTheObstacleAheadOrTheGroundBelow) {
  Car(Vector3{0, 0.5f, 3});
  Solid("Rock", Vector3{20, 2, 3}, Vector3{2, 4, 4});
  ASSERT_TRUE(winch->Search());
  EXPECT_NEAR(winch->position.x, 19, 1.01);
  EXPECT_NEAR(winch->position.y, 4, 1e-3);  // on the rock's top
  EXPECT_FLOAT_EQ(winch->position.z, 3);    // at the car's depth
}

TEST_F(WinchTest, NothingAheadHooksBelowTwentyAheadAndNothingBelowLeavesTheButton) {
  Car(Vector3{0, 0.5f, 0});
  ASSERT_TRUE(winch->Search());
  EXPECT_NEAR(winch->position.x, 20, 1e-3);
  EXPECT_NEAR(winch->position.y, 0, 1e-3);
  winch->Release();
  winch->offsetRay = Vector3{500, 50, 0};  // past the end of the ground
  EXPECT_FALSE(winch->Search());
  EXPECT_FALSE(winch->goWingh);
}

TEST_F(WinchTest, LetsGoWhenTooLongOrPastTheAnchor) {
  Car(Vector3{0, 0.5f, 0});
  struct Case {
    Vector3 anchor;
    bool kept;
  };
  const float start = winch->beginWinch->Position().x;
  for (const Case c : {Case{Vector3{start + 31, 0.5f, 0}, false}, Case{Vector3{start - 2, 0.5f, 0}, true},
                       Case{Vector3{start - 2.01f, 0.5f, 0}, false}}) {
    winch->position = c.anchor;
    winch->goWingh = true;
    body->SetKinematic(true);  // the car stands still for the test of the rules
    winch->Update();
    EXPECT_EQ(winch->goWingh, c.kept) << c.anchor.x - start;
    EXPECT_FALSE(winch->can);
    winch->Release();
  }
}

TEST_F(WinchTest, UpgradedRopePullsItsForceEveryStep) {
  ProgressStore::SetInt("winchMiJCar", 10);
  Car(Vector3{0, 0.5f, 0});
  auto* settings = car->AddComponent<CarSettings>();
  settings->name = "MiJCar";
  Engine::StepFrames(1);
  EXPECT_FLOAT_EQ(winch->power, 1500);

  // An anchor on the level: the rope pulls along the ground.
  winch->position = Vector3{15, 0.5f, 0};
  winch->goWingh = true;
  Engine::StepFrames(1);
  ASSERT_TRUE(winch->rope);
  for (int frames : {1, 3}) {  // steps after one frame and after three frames in a row
    Engine::StepFrames(frames);
    EXPECT_NEAR(winch->rope->AppliedImpulse() / Time::fixedDeltaTime, 1500, 1) << frames;
  }
  EXPECT_GT(body->Velocity().x, 0.1f);
  winch->Release();
  Engine::StepFrames(2);
  EXPECT_FALSE(car->GetComponent<RopeJoint>());
}

}  // namespace
