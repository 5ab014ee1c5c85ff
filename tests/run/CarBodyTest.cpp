// The car body effects: the landing bounce after a real fall and the dirt
// zone's friction on the wheels inside it.

#include "RunFixture.h"

#include "run/CarBounce.h"
#include "run/CarTracks.h"
#include "run/Dirt.h"
#include "run/WheelWater.h"

#include "platform/render.h"
#include "platform/vehicle.h"

namespace {

TEST_F(RunFixture, LandingBounceFiresOnceAfterAFallAndOnlyForAHardImpact) {
  struct Case {
    float fall;
    std::vector<float> forces;
    float kick;     // upward speed the bounce gives a 1200 kg car
    bool armedAfter;
  } cases[] = {
      {3, {50000}, 3500.0f / 1200, false},
      {1.5f, {50000}, 0, false},          // never seen high enough
      {3, {30000}, 0, true},              // a soft landing keeps it armed
      {3, {50000, -45000}, 0, true},      // the last hard wheel stands, and a pull fires nothing
  };
  for (const Case& c : cases) {
    GameObject* car = GameObject::Create("Car");
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1200);
    body->SetUseGravity(false);
    auto* bounce = GameObject::Create("Wheel Colliders", car->transform)->AddComponent<CarBounce>();
    Engine::StepFrames(1);
    bounce->Step(c.fall, {});
    bounce->Step(0.5f, c.forces);
    Engine::RunSeconds(0.05);  // the impulse acts in the next step
    EXPECT_NEAR(body->Velocity().y, c.kick, 1e-3f) << c.fall;
    EXPECT_EQ(bounce->isCan, c.armedAfter) << c.fall;
    bounce->Step(0.5f, c.forces);  // no second kick without a new fall
    Engine::RunSeconds(0.05);
    EXPECT_NEAR(body->Velocity().y, c.kick, 1e-3f) << c.fall;
    Object::Destroy(car);
    Engine::StepFrames(1);
  }
}

TEST_F(RunFixture, DirtGripsTheWheelsInsideItAndKeepsItOnThoseThatLeave) {
  GameObject* zone = GameObject::Create("Dirt");
  zone->transform->SetPosition(Vector3{10, 0, 0});
  zone->AddComponent<BoxCollider>()->size = Vector3{4, 4, 30};
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  zone->AddComponent<Dirt>();
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto* inside = GameObject::Create("FL", car->transform)->AddComponent<WheelCollider>();
  auto* outside = GameObject::Create("RL", car->transform)->AddComponent<WheelCollider>();
  inside->transform->SetPosition(Vector3{10.5f, 0, 0});
  outside->transform->SetPosition(Vector3{6, 0, 0});
  Engine::RunSeconds(0.05);
  EXPECT_FLOAT_EQ(inside->forwardFriction.stiffness, 8);
  EXPECT_FLOAT_EQ(inside->forwardFriction.extremumValue, 5);
  EXPECT_FLOAT_EQ(outside->forwardFriction.stiffness, 1);
  inside->transform->SetPosition(Vector3{20, 0, 0});
  Engine::RunSeconds(0.05);
  EXPECT_FLOAT_EQ(inside->forwardFriction.stiffness, 8);
}

TEST_F(RunFixture, WaterSprayFadesInWithTheWheelsRpmAndOutOfTheWater) {
  GameObject* wheel = GameObject::Create("FL");
  auto* spray = wheel->AddComponent<WheelWater>();
  Engine::StepFrames(1);  // Start: the spray's working range
  spray->water = GameObject::Create("Spray", wheel->transform)->AddComponent<ParticleSystem>();
  spray->emissionStart = 2;
  spray->water->emissionMultiplier = 0;
  struct Step {
    float dt, rpm;
    bool inWater;
    float multiplier, speed;
  } steps[] = {
      {0.25f, 200, true, 0.5f, 4.5f},  // a quarter of the way in a quarter second
      {0.25f, 500, true, 1.0f, 9.0f},  // faster than 300 rpm: faster drops, unclamped
      {0.25f, 90, true, 0.5f, 9.0f},   // too slow to spray: it fades
      {0.25f, 500, false, 0.0f, 9.0f}, // out of the water
  };
  for (const Step& st : steps) {
    spray->Step(st.dt, st.rpm, st.inWater);
    EXPECT_NEAR(spray->water->emissionMultiplier, st.multiplier, 1e-5f) << st.rpm;
    EXPECT_NEAR(spray->water->startSpeedMin, st.speed, 1e-5f) << st.rpm;
    EXPECT_FLOAT_EQ(spray->water->startSpeedMax, spray->water->startSpeedMin);
  }
}

TEST_F(RunFixture, TrackBandFollowsItsWheelsAndScrollsWithTheCarsSpeed) {
  GameObject* car = GameObject::Create("FieldTractor");
  auto* vehicle = car->AddComponent<VehicleController>();
  GameObject* wheel = GameObject::Create("FL", car->transform);
  GameObject* point = GameObject::Create("PFL", car->transform);
  GameObject* idler = GameObject::Create("Idler", car->transform);
  wheel->transform->SetLocalPosition(Vector3{0, 0.6f, 1.3f});
  point->transform->SetLocalPosition(Vector3{0.1f, 0.2f, 1.3f});
  auto* band = point->AddComponent<Renderer>();
  auto* tracks = car->AddComponent<CarTracks>();
  tracks->points = {point->transform};
  tracks->wheels = {wheel->transform};
  tracks->wheels_Dop = {idler->transform};
  tracks->tracks = {band};
  tracks->offsetY_All = 0.05f;
  Engine::StepFrames(1);
  ASSERT_EQ(tracks->offsets.size(), 1u);
  EXPECT_NEAR(tracks->offsets[0], 0.4f, 1e-5f);
  wheel->transform->SetLocalPosition(Vector3{0, 0.9f, 1.3f});
  wheel->transform->SetLocalRotation(Quaternion::Euler(40, 0, 0));
  vehicle->speed = 50;
  vehicle->direction = -1;
  const float before = band->GetMaterial().GetTextureOffset("_MainTex").y;
  tracks->Update();
  // The point keeps its own x and z and stands 0.2 (+0.05) below the wheel as it did.
  EXPECT_NEAR(point->transform->LocalPosition().y, 0.9f - 0.4f + 0.05f, 1e-5f);
  EXPECT_NEAR(point->transform->LocalPosition().x, 0.1f, 1e-6f);
  EXPECT_LT(Quaternion::Angle(idler->transform->Rotation(), wheel->transform->Rotation()), 1e-3f);
  // Backwards at 50: the texture runs the other way, 0.1 a frame.
  EXPECT_NEAR(band->GetMaterial().GetTextureOffset("_MainTex").y - before, 0.1f, 1e-5f);
}

}  // namespace
