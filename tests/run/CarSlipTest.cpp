// The car body in its side-on plane and the dirt drift, on a real car made from
// its template standing on a real ground: the drift's rpm threshold and angle,
// the slide staying around the car's own depth, the remote race copy, the
// orientation controller and the air lock, the HUD overlay and the drawing switch.

#include "RunFixture.h"

#include "multiplayer/CarStateStream.h"
#include "multiplayer/MP_Car.h"
#include "run/CarSlip.h"
#include "run/StepInterpolation.h"
#include "run/UI_Controller.h"

#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include <cmath>

namespace {

// Ground has to be laid before Car is called, since the car settles on it. Tests then either call
// FrameStep by hand, which gives an exact time step with no physics in between, or run the engine
// when the body has to move.
struct CarSlipFixture : RunFixture {
  GameObject* ground = nullptr;

  // Flat ground of the given surface, its top at y 0.
  void Ground(const char* material) {
    ground = GameObject::Create("Ground");
    ground->transform->SetPosition(Vector3{0, -0.5f, 0});
    auto* box = ground->AddComponent<BoxCollider>();
    box->size = Vector3{400, 1, 40};
    box->SetMaterial(material);
  }
  // A shipped car at depth z, dropped from `height` and, by default, settled.
  CarSlip* Car(float z = 0, float height = 0.6f, double settle = 1.5) {
    // Yaw 90 turns the car's forward axis along world x, which leaves z as the depth the slide
    // moves in.
    GameObject* car = Object::Instantiate("MiJeep", Vector3{0, height, z}, Quaternion::Euler(0, 90, 0));
    EXPECT_NE(car, nullptr);
    if (car == nullptr) return nullptr;
    // The handbrake is on before the first step, so the car stands still while it settles. A
    // settle time of 0 skips the wait and leaves the car in the air.
    if (auto* v = car->GetComponent<VehicleController>()) v->handbrakeInput = 1;
    Engine::StepFrames(1);  // Start
    if (settle > 0) Engine::RunSeconds(settle);
    return car->GetComponent<CarSlip>();
  }
  static float HolderYaw(const CarSlip& slip) {
    // The signed difference turns an Euler angle such as 350 into -10, so leans to either side can
    // be compared by size.
    return Mathf::DeltaAngle(0, slip.trForRotation->LocalEulerAngles().y);
  }
};

TEST_F(CarSlipFixture, TheDriftStartsAboveItsRpmAndLeansWithTheRpm) {
  Ground("Dirt");
  CarSlip* slip = Car();
  ASSERT_NE(slip, nullptr);
  VehicleController* v = slip->carController.Get();
  ASSERT_NE(v, nullptr);
  // The lean is 45 degrees times rpm / span, with the minimum rpm not subtracted from the reading.
  // It therefore does not grow from 0 at the threshold: just above 3000 it is already 45 * 3001 /
  // span.
  const float span = v->maxEngineRPM - v->minEngineRPM;
  struct Case {
    float rpm;
    bool drift;
    float angle;
  } cases[] = {
      {2999, false, 0},
      {3001, true, 45 * 3001 / span},
      {span, true, 45},      // the whole range: the largest lean
      {span + 500, true, 45},  // capped
  };
  for (const Case& c : cases) {
    v->engineRPM = c.rpm;
    // Stepping by hand keeps the engine simulation from changing the rpm just set.
    slip->FrameStep(1.0f / 60);
    EXPECT_TRUE(slip->isDirt) << c.rpm;
    EXPECT_EQ(slip->isDirtDrift, c.drift) << c.rpm;
    EXPECT_NEAR(slip->angle_Curr, c.angle, 1e-3f) << c.rpm;
  }
  // Wobbling, then off the dirt: the target is the car's own yaw at once, the
  // holder turns back over time.
  for (int i = 0; i < 30; ++i) slip->FrameStep(1.0f / 60);
  const float leaned = std::fabs(HolderYaw(*slip));
  EXPECT_GT(leaned, 1.0f);
  ground->GetComponent<BoxCollider>()->SetMaterial("Ground");
  // Physics has to run for a moment before the car notices the new surface under it.
  Engine::RunSeconds(0.1);
  slip->FrameStep(1.0f / 60);
  EXPECT_FALSE(slip->isDirt);
  EXPECT_FALSE(slip->isDirtDrift);
  EXPECT_FLOAT_EQ(slip->rotationDesired, slip->angle_Def);
  EXPECT_GT(std::fabs(HolderYaw(*slip)), 0.5f * leaned) << "eases back, no snap";
  Engine::RunSeconds(8);
  EXPECT_NEAR(HolderYaw(*slip), 0, 0.5f);
}

TEST_F(CarSlipFixture, TheSlideStaysWithinItsRangeOfTheCarsOwnDepth) {
  Ground("Dirt");
  // The second depth shows that the range is centred on the car, not on the world's zero: a car at
  // 3 must stay between 2 and 4.
  for (float z : {0.0f, 3.0f}) {
    CarSlip* slip = Car(z);
    ASSERT_NE(slip, nullptr);
    slip->rpm_MinForSlip = 0;  // idling drifts
    float lo = z, hi = z;
    for (int i = 0; i < 240; ++i) {
      Engine::StepFrames(1);
      // The body's position is the physics pose, so a slide that was only drawn would leave lo and
      // hi equal and fail the last check.
      const float depth = slip->carController->Body()->Position().z;
      lo = std::min(lo, depth);
      hi = std::max(hi, depth);
    }
    EXPECT_TRUE(slip->isDirtDrift);
    EXPECT_GE(lo, z - 1.001f) << z;
    EXPECT_LE(hi, z + 1.001f) << z;
    EXPECT_GT(hi - lo, 0.05f) << "the body itself slides, not only its drawing";
    Object::Destroy(slip->gameObject);
    // The frame lets the destruction take effect before the next car is made.
    Engine::StepFrames(1);
  }
}

TEST_F(CarSlipFixture, ARemoteCopyDriftsFullyFromTheStreamAndNeverSlides) {
  Ground("Ground");
  CarSlip* slip = Car(6);
  ASSERT_NE(slip, nullptr);
  auto* race = slip->gameObject->AddComponent<MP_Car>();
  race->hasNetworkView = true;
  race->viewIsMine = false;
  // The race component is added after the car has started, so the link to it is set by hand.
  slip->mpCar = race;
  GameObject* dust = GameObject::Create("Dust", slip->carController->wheels[0]->transform);
  auto* particles = dust->AddComponent<ParticleSystem>();
  // Emission begins switched off, so finding it on later proves that the drift turned it on.
  particles->emissionEnabled = false;
  slip->carController->wheels[0]->dirt = dust;

  // The last field is the streamed drift flag. Applying a state also sets both slide limits to 0,
  // which is why the position can be compared exactly after the steps below.
  CarStateStream::ApplyToRemote({Vector3{}, Quaternion::Identity(), true}, *slip);
  EXPECT_EQ(slip->move_Def, 0);
  EXPECT_EQ(slip->move_Max, 0);
  const Vector3 before = slip->transform->Position();
  slip->carController->engineRPM = 0;  // its own engine says nothing
  for (int i = 0; i < 30; ++i) slip->FrameStep(1.0f / 60);
  EXPECT_TRUE(slip->isDirt) << "on a plain surface: the stream decides";
  EXPECT_TRUE(slip->isDirtDrift);
  EXPECT_FLOAT_EQ(slip->angle_Curr, slip->angle_Max);
  EXPECT_FLOAT_EQ(slip->move_Curr, 0);
  EXPECT_TRUE(particles->emissionEnabled);
  EXPECT_EQ(slip->transform->Position(), before);

  CarStateStream::ApplyToRemote({Vector3{}, Quaternion::Identity(), false}, *slip);
  slip->FrameStep(1.0f / 60);
  EXPECT_FALSE(slip->isDirtDrift);
  EXPECT_FALSE(particles->emissionEnabled);
}

TEST_F(CarSlipFixture, TheOrientationControllerGoesOffAtOnceAndTheRollLockOnlyHoldsInTheAir) {
  Ground("Ground");
  // Dropped from 6 with no settling, the car has fallen only about 0.05 after the first 0.1 s and
  // is surely airborne. The fall takes roughly 1.1 s, so the 2 s run further down ends on the
  // ground.
  CarSlip* slip = Car(0, 6, 0);
  ASSERT_NE(slip, nullptr);
  Rigidbody* body = slip->carController->Body();
  Engine::RunSeconds(0.1);
  ASSERT_TRUE(slip->orientation);
  EXPECT_FLOAT_EQ(slip->orientation->kp, 50);
  EXPECT_FLOAT_EQ(slip->orientation->kd, 0.1f);
  EXPECT_FALSE(slip->orientation->Enabled()) << "at yaw 90 and roll 0 it is switched off on the first step";
  EXPECT_TRUE(slip->isFly);
  EXPECT_EQ(body->constraints & CarSlip::airLocks, CarSlip::airLocks);
  Engine::RunSeconds(2);
  EXPECT_FALSE(slip->isFly);
  // Masking with the air locks makes this check two things: the ground locks are still set, and
  // the locks that belong only to the air have been released.
  EXPECT_EQ(body->constraints & CarSlip::airLocks, CarSlip::groundLocks);
  EXPECT_FALSE(slip->orientation->Enabled()) << "never on again";
  EXPECT_NEAR(body->Position().z, 0, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(slip->transform->EulerAngles().y, 90), 0, 0.1f);
}

TEST_F(CarSlipFixture, TheHudOverlayFollowsTheDriftOfAnOwnedRaceCarOnly) {
  Ground("Dirt");
  GameObject* hud = GameObject::Create("LevelUI");
  auto* ui = hud->AddComponent<UI_Controller>();
  ui->dirt = GameObject::Create("Dirt", hud->transform)->AddComponent<CanvasGroup>();
  ui->dirt->alpha = 0;
  CarSlip* slip = Car();
  ASSERT_NE(slip, nullptr);
  // 4000 is above the 3000 rpm drift threshold, so the car does drift here and the overlay stays
  // at 0 only because there is no race component.
  slip->carController->engineRPM = 4000;
  slip->FrameStep(0.25f);
  EXPECT_FLOAT_EQ(ui->dirt->alpha, 0) << "a single-player car leaves it";

  auto* race = slip->gameObject->AddComponent<MP_Car>();
  race->hasNetworkView = true;
  race->viewIsMine = true;
  slip->mpCar = race;
  slip->carController->engineRPM = 4000;
  // The overlay fades by 1 per second: 0.25 s gives 0.25, four more steps would reach 1.25 but
  // stop at 1, and one step without drift brings it down to 0.75.
  slip->FrameStep(0.25f);
  EXPECT_FLOAT_EQ(ui->dirt->alpha, 0.25f);
  for (int i = 0; i < 4; ++i) slip->FrameStep(0.25f);
  EXPECT_FLOAT_EQ(ui->dirt->alpha, 1);
  slip->carController->engineRPM = 1000;  // on dirt, not drifting
  slip->FrameStep(0.25f);
  EXPECT_FLOAT_EQ(ui->dirt->alpha, 0.75f);
}

TEST_F(CarSlipFixture, TheCarDrawsItselfBetweenStepsOnlyWhenItControlsItsDrawing) {
  Ground("Ground");
  CarSlip* slip = Car();
  ASSERT_NE(slip, nullptr);
  EXPECT_TRUE(slip->isInterpoaltionControl) << "no room joined";
  auto* smoother = slip->GetComponent<StepInterpolation>();
  ASSERT_NE(smoother, nullptr);
  EXPECT_TRUE(smoother->Enabled());
  Rigidbody* body = slip->carController->Body();
  slip->SetInterpolation(false);
  EXPECT_FALSE(smoother->Enabled());
  EXPECT_EQ(body->interpolation, RigidbodyInterpolation::None);
  slip->SetInterpolation(true);
  EXPECT_TRUE(smoother->Enabled());
  EXPECT_EQ(body->interpolation, RigidbodyInterpolation::None) << "the smoother draws, the body does not twice";

  // The smoother is on at this point, so a call that asks for off and leaves it on shows that the
  // request was ignored.
  slip->isInterpoaltionControl = false;
  slip->SetInterpolation(false);
  EXPECT_TRUE(smoother->Enabled()) << "a car that does not control its drawing is left alone";
}

}  // namespace
