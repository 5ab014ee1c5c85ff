// The game's rules on the car: fuel burn, boosters, air time, righting an
// overturned car, water, fuel cans, the crash sensor's flips and head ray, and
// the camera rig's field of view.

#include "RunFixture.h"

#include "run/CameraController.h"
#include "run/FuelController.h"
#include "run/HeadController.h"
#include "run/MobileInputController.h"
#include "run/StepInterpolation.h"
#include "run/TrickDetect.h"

namespace {

// The rows fit 0.1 + 3.5 * throttle * coef per second. Half throttle with a share of 0.65 gives
// 0.1 + 3.5 * 0.325 = 1.2375, so the idle burn of 0.1 is not scaled by the share.
TEST(BurnRate, ThrottleAndLevelShare) {
  struct Case {
    float throttle, coef, perSecond;
  } cases[] = {{1, 1, 3.6f}, {0, 1, 0.1f}, {0.5f, 0.65f, 1.2375f}};
  for (const Case& c : cases) EXPECT_NEAR(VehicleRules::BurnRate(c.throttle, c.coef), c.perSecond, 1e-5f);
}

TEST_F(RunFixture, FuelBoosterBurnsNothing) {
  VehicleRules* car = PlaceCar(0);
  car->coef4level = 1;  // any scene but "level_4"
  car->fuel = 10;
  // One second at full throttle burns 3.6, which leaves 6.4 of the 10.
  car->FuelStep(1.0f, 1.0f);
  EXPECT_NEAR(car->fuel, 6.4f, 1e-5f);
  ChooseBonus("Fuel");
  car->FuelStep(1.0f, 1.0f);
  EXPECT_NEAR(car->fuel, 6.4f, 1e-5f);
  car->isBot = true;
  // The booster is removed again so that only isBot can explain why the fuel stays at 6.4.
  BonusController::instance->bonus = -1;
  car->FuelStep(1.0f, 1.0f);
  EXPECT_NEAR(car->fuel, 6.4f, 1e-5f);
}

// The 145 steps make 2.9 s, and the task counts whole seconds, so landing adds 2. With one wheel
// of four still down, the time does not build up, even over another 100 steps.
TEST_F(RunFixture, AirTimeCountsOnlyWithAllFourWheelsOff) {
  VehicleRules* car = PlaceCar(0);
  for (int i = 0; i < 145; ++i) car->AirTimeStep(0.02f, 4, 4);  // a 2.9 s jump
  EXPECT_TRUE(car->fly);
  car->AirTimeStep(0.02f, 3, 4);  // three off: landed
  EXPECT_FALSE(car->fly);
  EXPECT_EQ(ProgressStore::GetInt("timeFryprogress"), 2);
  for (int i = 0; i < 100; ++i) car->AirTimeStep(0.02f, 3, 4);
  EXPECT_FALSE(car->fly);
  EXPECT_EQ(car->timeFly, 0);
}

// The 70 steps reach 1.4 s and must change nothing; ten more reach 1.6 s and cross the limit. The
// car at speed 3 gains 0.33 * 60 = 19.8 fuel, from 30 to 49.8, and is lifted to height 3. At speed
// 6 it is too fast to count as stuck.
TEST_F(RunFixture, GodModeRightsARoofedSlowCarAfterOneAndAHalfSeconds) {
  ChooseBonus("GodMode");
  struct Case {
    float speed;
    bool righted;
  } cases[] = {{3, true}, {6, false}};
  for (const Case& c : cases) {
    VehicleRules* car = PlaceCar(0);
    car->fuel = 30;
    car->transform->SetEulerAngles(Vector3{0, 90, 180});
    for (int i = 0; i < 70; ++i) car->OverturnStep(0.02f, c.speed, 180);  // 1.4 s
    EXPECT_NEAR(car->fuel, 30, 1e-4f);
    for (int i = 0; i < 10; ++i) car->OverturnStep(0.02f, c.speed, 180);
    EXPECT_EQ(car->fuel > 30, c.righted) << c.speed;
    if (c.righted) {
      EXPECT_NEAR(car->fuel, 30 + 0.33f * 60, 1e-3f);
      EXPECT_NEAR(car->transform->Position().y, 3, 1e-4f);
    }
  }
}

// Smoothing stops with the first overturned step, before the reset itself. The reset clears pitch
// and roll but keeps the heading of 90, so the car still faces along the track. Tricks stay
// blocked after it, so the sudden turn is not scored, and 1.1 s is just enough to see both
// switched on again.
TEST_F(RunFixture, GodModeResetUprightsAndPausesTricksAndSmoothingForASecond) {
  VehicleRules* car = PlaceCar(0);
  car->gameObject->AddComponent<Rigidbody>();
  auto* smoother = car->gameObject->AddComponent<StepInterpolation>();
  auto* tricks = car->gameObject->AddComponent<TrickDetect>();
  Engine::StepFrames(1);
  ChooseBonus("GodMode");
  car->transform->SetEulerAngles(Vector3{0, 90, 180});
  car->OverturnStep(0.02f, 3, 180);
  EXPECT_FALSE(smoother->Enabled());  // no in-between drawing while it lies there
  for (int i = 0; i < 80; ++i) car->OverturnStep(0.02f, 3, 180);
  const Vector3 euler = car->transform->EulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.y, 90, 1e-3f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  EXPECT_FALSE(tricks->isCanAddStat);
  Engine::RunSeconds(1.1);
  EXPECT_TRUE(smoother->Enabled());
  EXPECT_TRUE(tricks->isCanAddStat);
}

// Layout 1 steers with throttle and brake, layout 2 with left and right, and layout 0 gives no
// spin. The fourth row holds throttle and right together in layout 2 and turns by right alone. Two
// wheels off is too few, and a bot is not turned at all.
TEST_F(RunFixture, AirControlTurnsTheCarWithAtLeastThreeWheelsUp) {
  struct Case {
    int off, layout;
    float throttle, brake, left, right;
    bool bot;
    int sign;  // of the spin about the world z axis
  } cases[] = {
      {2, 1, 1, 0, 0, 0, false, 0},  {3, 1, 1, 0, 0, 0, false, 1},  {4, 1, 0, 1, 0, 0, false, -1},
      {3, 2, 1, 0, 0, 1, false, -1}, {3, 2, 0, 0, 1, 0, false, 1},  {3, 0, 1, 0, 0, 0, false, 0},
      {4, 1, 1, 0, 0, 0, true, 0},
  };
  for (const Case& c : cases) {
    VehicleRules* car = PlaceCar(0);
    auto* body = car->gameObject->AddComponent<Rigidbody>();
    // Without gravity the body does not fall during the short run, so the measured spin comes from
    // the air control.
    body->SetUseGravity(false);
    car->forceRot = 50;
    car->isBot = c.bot;
    car->throttleInput = c.throttle;
    car->brakeInput = c.brake;
    car->leftInput = c.left;
    car->rightInput = c.right;
    Engine::StepFrames(1);
    car->AirControlStep(0.02f, c.off, c.layout);
    Engine::RunSeconds(0.05);
    const float spin = body->AngularVelocity().z;
    // Spins within 1e-4 count as none, so rounding noise does not pass for a turn.
    const int sign = spin > 1e-4f ? 1 : (spin < -1e-4f ? -1 : 0);
    EXPECT_EQ(sign, c.sign) << "off " << c.off << " layout " << c.layout;
    Object::DestroyImmediate(car->gameObject);
  }
}

// Both scenes load the same car with a share of 0.65, and the scene name decides whether it is
// kept. In level_1 it becomes 1, so half throttle burns 0.1 + 3.5 * 0.5 = 1.85 instead of 1.2375.
TEST(FuelShare, OnlyLevelFourKeepsTheDesignerThrottleShare) {
  struct Case {
    const char* scene;
    float coef, halfThrottleBurn;
  } cases[] = {{"level_4", 0.65f, 1.2375f}, {"level_1", 1, 1.85f}};
  for (const Case& c : cases) {
    EngineWorld world;
    SceneManager::LoadSceneFromText(
        R"({"objects": [{"name": "Car", "components": [{"type": "VehicleRules", "coef4level": 0.65}]}]})", c.scene);
    Engine::StepFrames(1);
    ASSERT_TRUE(VehicleRules::instance);
    VehicleRules* car = VehicleRules::instance;
    EXPECT_FLOAT_EQ(car->coef4level, c.coef) << c.scene;
    car->fuel = 10;
    car->FuelStep(1, 0.5f);
    EXPECT_NEAR(10 - car->fuel, c.halfThrottleBurn, 1e-5f) << c.scene;
  }
}

// Four seconds on the roof at speed 0 meet the other conditions, so the missing booster is the
// only reason that no fuel is added.
TEST_F(RunFixture, OverturnNeedsGodMode) {
  VehicleRules* car = PlaceCar(0);
  car->fuel = 30;
  for (int i = 0; i < 200; ++i) car->OverturnStep(0.02f, 0, 180);
  EXPECT_EQ(car->fuel, 30);
}

// The volumes overlap, so leaving one must not dry the car; it stays wet until the last one is
// left. A plain flag cleared on each exit would fail the first check.
TEST_F(RunFixture, LeavingOneOfTwoWaterVolumesKeepsTheCarWet) {
  VehicleRules* car = PlaceCar(0);
  GameObject* a = GameObject::Create("WaterA");
  a->tag = "Water";
  auto* ca = a->AddComponent<BoxCollider>();
  GameObject* b = GameObject::Create("WaterB");
  b->tag = "Water";
  auto* cb = b->AddComponent<BoxCollider>();
  car->OnTriggerEnter(*ca);
  car->OnTriggerEnter(*cb);
  car->OnTriggerExit(*ca);
  EXPECT_TRUE(car->isWater);
  car->OnTriggerExit(*cb);
  EXPECT_FALSE(car->isWater);
}

// The missing amount loses its fraction and never goes below 0: 60 - 59.5 gives 0, and a tank at
// 80 also gives 0, not -20. Fuel below zero counts in full, so -3 gives 63.
TEST(FuelCan, TaskLitresAreTheMissingPartOfTheBaseTank) {
  EXPECT_EQ(FuelController::TaskLitres(60, -3), 63);
  EXPECT_EQ(FuelController::TaskLitres(60, 59.5f), 0);
  EXPECT_EQ(FuelController::TaskLitres(60, 80), 0);  // an upgraded tank above the base
}

// The can sets the tank to 60 rather than adding to it, while the task is credited with the 63
// that were missing. The can is deactivated, not destroyed, so it can still be read here.
TEST_F(RunFixture, FuelCanRefillsAndHides) {
  VehicleRules* car = PlaceCar(0);
  car->fuel = -3;
  GameObject* canObject = GameObject::Create("Can");
  auto* can = canObject->AddComponent<FuelController>();
  can->Take(*car);
  EXPECT_EQ(car->fuel, 60);
  EXPECT_EQ(ProgressStore::GetInt("fuelTaskprogress"), 63);
  EXPECT_FALSE(canObject->ActiveSelf());
}

// The input is the x part of the rotation quaternion. A car facing along x that lies on its roof
// has about 0.707 there in size, and an upright one has 0. Values between the two bands, such as
// 0.55 or 0.1154, are neither, so a car rocking on its side does not complete a flip.
TEST(HeadSensor, FlipThresholds) {
  struct Case {
    float qx;
    bool upsideDown, upright;
  } cases[] = {{0.75f, false, false}, {0.7f, true, false},    {-0.7f, true, false}, {0.55f, false, false},
               {0.1154f, false, false}, {0.1f, false, true}, {-0.11061f, false, false}, {0, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(HeadController::IsUpsideDown(c.qx), c.upsideDown) << c.qx;
    EXPECT_EQ(HeadController::IsUpright(c.qx), c.upright) << c.qx;
  }
}

// The head is a child of the car and also names it in trParent. The ground needs no collider
// because the tests hand it to HeadHit as the object that was hit.
struct HeadFixture : RunFixture {
  HeadController* head = nullptr;
  VehicleRules* car = nullptr;
  GameObject* ground = nullptr;
  void SetUp() override {
    RunFixture::SetUp();
    car = PlaceCar(10);
    GameObject* headObject = GameObject::Create("Head", car->transform);
    head = headObject->AddComponent<HeadController>();
    head->trParent = car->transform;
    ground = GameObject::Create("Ground");
  }
};

// A flip takes two calls in this order: the upside-down value arms it and the upright value
// completes it.
TEST_F(HeadFixture, FlipOfThePlayersCarCounts) {
  head->CountFlip(0.7f);
  head->CountFlip(0.0f);
  EXPECT_EQ(ProgressStore::GetInt("cuvyrocprogress"), 1);
  EXPECT_TRUE(head->isCanAddTrickFlip);
}

// The head still belongs to the first car, so the same two values that count above add nothing
// once another car is the player's.
TEST_F(HeadFixture, FlipOfAnotherCarDoesNotCount) {
  PlaceCar(50);  // a newer car is the player's now
  head->CountFlip(0.7f);
  head->CountFlip(0.0f);
  EXPECT_EQ(ProgressStore::GetInt("cuvyrocprogress"), 0);
}

// The ignored layers are tried first because the hit on layer 0 ends the run.
TEST_F(HeadFixture, HeadRayIgnoresPassThroughLayers) {
  for (int layer : {HeadController::kIgnoredLayerA, HeadController::kIgnoredLayerB}) {
    head->HeadHit(true, layer, ground);
    EXPECT_FALSE(level->crash) << layer;
    EXPECT_FALSE(head->isCollideHead);
  }
  head->HeadHit(true, 0, ground);
  EXPECT_TRUE(level->crash);
  EXPECT_TRUE(head->wasCrash);
  EXPECT_EQ(level->runEnd, RunEnd::Crash);
  EXPECT_EQ(level->whyEnd, "crash");
}

// The contact is still recorded in isCollideHead, so code that asks whether the head touches gets
// a true answer although the run goes on.
TEST_F(HeadFixture, GodModeTouchesWithoutCrashing) {
  ChooseBonus("GodMode");
  head->isGodMode = true;
  head->HeadHit(true, 0, ground);
  EXPECT_FALSE(level->crash);
  EXPECT_TRUE(head->isCollideHead);
}

// The first end of a run wins: a later head hit neither replaces Finish nor sets the crash flag.
TEST_F(HeadFixture, CrashAfterTheFinishChangesNothing) {
  ASSERT_TRUE(level->TryEndRun(RunEnd::Finish));
  head->HeadHit(true, 0, ground);
  EXPECT_FALSE(level->crash);
  EXPECT_EQ(level->runEnd, RunEnd::Finish);
}

// The view widens in a straight line from 50 at angle 0 to 70 at 90: 45 gives 50 + 20 * 0.5 = 60.
// It is not capped at the second value, so 135 gives 80.
TEST(CameraRig, FieldOfViewTargets) {
  EXPECT_FLOAT_EQ(CameraController::FovTarget(45, 50, 70), 60);
  EXPECT_FLOAT_EQ(CameraController::FovTarget(135, 50, 70), 80);
  EXPECT_FLOAT_EQ(CameraController::FovTarget(0, 50, 70), 50);
}

}  // namespace
