// The test car on the physics test ground: it speeds up to and never past its top
// speed, brakes to a stop, climbs the 20 degree slope, flies off the ramp and lands on
// its wheels, rests on its roof when dropped upside down, and keeps its depth and yaw
// through all of it. Two identical drives end in identical poses. Its engine, gear
// changes, skids, crashes and wind are heard at the volumes the game gives them.

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/AudioLog.h"
#include "platform/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Drive : ::testing::Test {
  EngineWorld world;
  VehicleController* car = nullptr;
  Rigidbody* body = nullptr;

  void SetUp() override {
    auto errors = SceneManager::LoadScene("physics_test") ? SceneManager::LastLoadErrors() : std::vector<std::string>{"no scene"};
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  void Spawn(Vector3 at, Vector3 euler = {0, 90, 0}) {
    Quaternion q = Quaternion::Euler(euler);
    GameObject* go = Object::Instantiate(std::string_view("TestCar"), at, q);
    ASSERT_NE(go, nullptr);
    car = go->GetComponent<VehicleController>();
    body = go->GetComponent<Rigidbody>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(body, nullptr);
  }
  // Runs frames; `each` sees every frame (for inputs and checks).
  void Run(double seconds, const std::function<void()>& each = {}) {
    int frames = static_cast<int>(std::lround(seconds * Engine::kFramesPerSecond));
    for (int i = 0; i < frames; ++i) {
      if (each) each();
      Engine::StepFrames(1);
      HeldInPlane();
    }
  }
  void HeldInPlane() {
    Vector3 fwd = body->Rotation() * Vector3::Forward();
    ASSERT_NEAR(body->Position().z, 0.0f, 1e-4f) << "depth left at x " << body->Position().x;
    ASSERT_NEAR(fwd.z, 0.0f, 1e-4f) << "yaw left at x " << body->Position().x;
  }
  float X() const { return body->Position().x; }
};

TEST_F(Drive, FullThrottleReachesButNeverPassesTopSpeed) {
  Spawn({-50, 1, 0});
  car->maxspeed = 60;
  Run(1.0);
  EXPECT_TRUE(car->IsAllWheelsGrounded());  // settled on its springs
  float fastest = 0;
  Run(9.0, [&] {
    car->throttleInput = 1;
    fastest = std::max(fastest, car->speed);
    EXPECT_LE(car->speed, car->maxspeed + 0.05f);
  });
  EXPECT_GT(fastest, car->maxspeed - 3.0f);
  EXPECT_GT(car->engineRPM, car->minEngineRPM);
}

TEST_F(Drive, BrakingStopsTheCar) {
  Spawn({-50, 1, 0});
  Run(4.0, [&] { car->throttleInput = 1; });
  ASSERT_GT(car->speed, 40.0f);
  float x0 = X();
  float stoppedAt = -1;
  // Held at a stand the brake pedal turns into reverse, so it is let go once stopped.
  Run(5.0, [&] {
    car->throttleInput = 0;
    car->brakeInput = stoppedAt < 0 ? 1.0f : 0.0f;
    if (stoppedAt < 0 && car->speed < 0.5f) stoppedAt = X();
  });
  ASSERT_GT(stoppedAt, x0);
  EXPECT_LT(stoppedAt - x0, 40.0f);
  EXPECT_LT(car->speed, 1.0f);
}

TEST_F(Drive, ClimbsTheTwentyDegreeSlope) {
  Spawn({230, -5, 0});  // on the low flat before the slope
  float topReachedAt = -1;
  Run(14.0, [&] {
    car->throttleInput = topReachedAt < 0 ? 1.0f : 0.0f;
    if (topReachedAt < 0 && X() > 325) topReachedAt = body->Position().y;
  });
  EXPECT_GT(topReachedAt, 14.0f);  // over the top of the slope, on the upper flat
}

TEST_F(Drive, JumpsOffTheRampAndLandsOnItsWheels) {
  Spawn({60 + 20, 1, 0});  // past the trigger zone, 70 m before the ramp
  bool allAir = false, landed = false;
  Run(10.0, [&] {
    car->throttleInput = X() < 160 ? 1.0f : 0.0f;
    if (car->GroundedWheelCount() == 0 && X() > 165) allAir = true;
    if (allAir && car->IsAllWheelsGrounded()) landed = true;
  });
  EXPECT_TRUE(allAir);
  EXPECT_TRUE(landed);
}

TEST_F(Drive, DroppedUpsideDownStaysOnItsRoof) {
  Spawn({0, 4, 0}, {0, 90, 180});
  Run(5.0);
  Vector3 up = body->Rotation() * Vector3::Up();
  EXPECT_LT(up.y, -0.9f);
  EXPECT_EQ(car->GroundedWheelCount(), 0);
  EXPECT_LT(body->Velocity().Magnitude(), 0.2f);
}

TEST_F(Drive, AParkedCarStaysParked) {
  Spawn({0, 1, 0});
  Run(4.0);
  Vector3 p = body->Position();
  Run(10.0);
  EXPECT_LT(Vector3::Distance(p, body->Position()), 0.01f);
}

// The engine stays inside the car's volume range from idle to full throttle, and
// every gear change is heard once, at the gear-shift maximum of the moment.
TEST_F(Drive, EngineAndGearChangesAreHeardAtTheGivenVolumes) {
  Spawn({-50, 1, 0});
  car->minEngineSoundVolume = 0.03f;
  car->maxEngineSoundVolume = 0.51f;
  VehicleController::soundMaxima.gearShift = 0.15f;
  Run(1.0);
  AudioSource* engine = car->EngineSource();
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(car->GearShiftSource(), nullptr);
  EXPECT_TRUE(engine->IsPlaying());
  EXPECT_FLOAT_EQ(engine->volume, 0.03f);  // idling

  AudioLog::Clear();
  int changes = 0, gear = car->currentGear;
  float loudest = 0;
  Run(8.0, [&] {
    car->throttleInput = 1;
    if (car->currentGear != gear) ++changes;
    gear = car->currentGear;
    loudest = std::max(loudest, engine->volume);
    EXPECT_GE(engine->volume, 0.03f - 1e-6f);
    EXPECT_LE(engine->volume, 0.51f + 1e-6f);
  });
  if (car->currentGear != gear) ++changes;  // in the last frame
  EXPECT_FLOAT_EQ(loudest, 0.51f);
  int shifts = 0;
  for (const AudioLogEntry& e : AudioLog::Entries()) {
    if (e.clip != "gear_shift") continue;
    ++shifts;
    EXPECT_FLOAT_EQ(e.volume, 0.15f);
  }
  EXPECT_GT(changes, 0);
  EXPECT_EQ(shifts, changes);

  car->engineRunning = false;
  Run(0.1);
  EXPECT_FLOAT_EQ(engine->volume, 0.0f);
  EXPECT_FALSE(engine->IsPlaying());
}

int Plays(const std::string& clip) {
  int n = 0;
  for (const AudioLogEntry& e : AudioLog::Entries()) n += e.clip == clip ? 1 : 0;
  return n;
}

// Standing still the car makes neither wind nor skid; the wind starts on the way up
// and grows with the speed; a full brake at speed skids near the brake maximum, once,
// until the car is slow; both stay under their maxima.
TEST_F(Drive, SkidWhileBrakingAtSpeedAndWindFollowingTheSpeed) {
  Spawn({-50, 1, 0});
  VehicleController::soundMaxima.brake = 0.06f;
  VehicleController::soundMaxima.wind = 0.04f;
  Run(1.0, [&] { car->brakeInput = 0; });
  AudioSource* skid = car->BrakeSource();
  AudioSource* wind = car->WindSource();
  ASSERT_NE(skid, nullptr);
  ASSERT_NE(wind, nullptr);
  EXPECT_FALSE(skid->IsPlaying());
  EXPECT_FALSE(wind->IsPlaying());

  AudioLog::Clear();
  float lastWind = 0;
  Run(5.0, [&] {
    car->throttleInput = 1;
    EXPECT_FALSE(skid->IsPlaying());
    if (wind->IsPlaying()) {
      EXPECT_GE(wind->volume, lastWind - 1e-3f);  // speeding up: never softer
      EXPECT_LE(wind->volume, 0.04f + 1e-6f);
      lastWind = wind->volume;
    }
  });
  ASSERT_GT(car->speed, car->windSoundMinSpeed);
  EXPECT_TRUE(wind->IsPlaying());
  EXPECT_NEAR(wind->volume, 0.04f * car->speed / car->windSoundFullSpeed, 0.002f);
  EXPECT_EQ(Plays("wind"), 1);

  float loudestSkid = 0;
  bool stoppedWhileSlow = false;
  Run(5.0, [&] {
    car->throttleInput = 0;
    car->brakeInput = car->speed > 0.5f ? 1.0f : 0.0f;
    if (skid->IsPlaying()) loudestSkid = std::max(loudestSkid, skid->volume);
    if (car->speed < car->brakeSoundMinSpeed * 0.75f && !skid->IsPlaying()) stoppedWhileSlow = true;
    EXPECT_LE(skid->volume, 0.06f + 1e-6f);
  });
  EXPECT_EQ(Plays("skid"), 1);
  EXPECT_GT(loudestSkid, 0.03f);
  EXPECT_TRUE(stoppedWhileSlow);
  EXPECT_FALSE(skid->IsPlaying());
  EXPECT_FALSE(wind->IsPlaying());  // at a stand again
}

// A drop onto the roof is heard, at most at the crash maximum and never twice within
// the cooldown; a car settling on its wheels, or resting on its roof, is silent.
TEST_F(Drive, AHardHitIsHeardAndARestingContactIsNot) {
  Spawn({0, 1, 0});
  Run(4.0);
  EXPECT_EQ(Plays("crash"), 0);
  Object::Destroy(car->gameObject);

  VehicleController::soundMaxima.crash = 0.08f;
  Spawn({20, 6, 0}, {0, 90, 180});
  AudioLog::Clear();
  Run(6.0);
  double last = -1;
  int crashes = 0;
  for (const AudioLogEntry& e : AudioLog::Entries()) {
    if (e.clip != "crash") continue;
    ++crashes;
    EXPECT_GT(e.volume, 0.0f);
    EXPECT_LE(e.volume, 0.08f + 1e-6f);
    if (last >= 0) EXPECT_GE(e.time - last, car->crashSoundCooldown - 0.04);
    last = e.time;
  }
  EXPECT_GE(crashes, 1);
  const int heard = Plays("crash");
  Run(5.0);
  EXPECT_EQ(Plays("crash"), heard);
}

// The impact along the contact sets the crash volume: silent below the threshold, in
// proportion up to the full impact, capped there; a scrape along the ground is no hit.
TEST_F(Drive, CrashVolumeFollowsTheImpactAlongTheContact) {
  Spawn({0, 1, 0});
  car->crashSoundMinImpact = 4;
  car->crashSoundFullImpact = 12;
  car->crashSoundCooldown = 0.5f;
  VehicleController::soundMaxima.crash = 0.1f;
  struct Case {
    Vector3 closing;  // the ground's velocity seen from the car
    float volume;     // -1: silent
  };
  const Case cases[] = {
      {{0, 2, 0}, -1}, {{0, 6, 0}, 0.05f}, {{0, 12, 0}, 0.1f}, {{0, 30, 0}, 0.1f},
      {{25, 1, 0}, -1},  // sliding fast along the ground
  };
  double now = 100;
  for (const Case& c : cases) {
    Collision hit;
    hit.relativeVelocity = c.closing;
    hit.contacts.push_back(ContactPoint{{0, 0, 0}, {0, 1, 0}});
    Time::fixedTimeAsDouble = now += 1;  // each past the cooldown
    AudioLog::Clear();
    car->OnCollisionEnter(hit);
    if (c.volume < 0) {
      EXPECT_EQ(Plays("crash"), 0) << c.closing.x << "," << c.closing.y;
    } else {
      ASSERT_EQ(Plays("crash"), 1) << c.closing.y;
      EXPECT_NEAR(AudioLog::Entries().back().volume, c.volume, 1e-5f) << c.closing.y;
    }
  }
  // Within the cooldown a second hit is not heard; after it, it is.
  Collision hit;
  hit.relativeVelocity = {0, 10, 0};
  hit.contacts.push_back(ContactPoint{{0, 0, 0}, {0, 1, 0}});
  AudioLog::Clear();
  for (double t : {0.0, 0.3, 0.6}) {
    Time::fixedTimeAsDouble = now + 10 + t;
    car->OnCollisionEnter(hit);
  }
  EXPECT_EQ(Plays("crash"), 2);
}

TEST(DriveInPlane, TwoKilometresEndAtTheDepthAndYawTheyStartedWith) {
  EngineWorld world;
  GameObject* ground = GameObject::Create("Ground");
  auto* track = ground->AddComponent<TrackProfileCollider>();
  for (int i = 0; i <= 1100; ++i) {  // 2.2 km of rolling hills
    const float x = -20.0f + 2.0f * i;
    track->points.push_back({x, 3.0f * std::sin(x * 0.02f) + 1.2f * std::sin(x * 0.071f)});
  }
  track->depth = 30;
  GameObject* go = Object::Instantiate(std::string_view("TestCar"), Vector3{0, 6, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(go, nullptr);
  auto* car = go->GetComponent<VehicleController>();
  auto* body = go->GetComponent<Rigidbody>();
  car->maxspeed = 200;
  const float z0 = body->Position().z;
  const float yaw0 = body->Rotation().EulerAngles().y;
  const float startX = body->Position().x;
  for (int frame = 0; frame < 120 * Engine::kFramesPerSecond && body->Position().x < startX + 2000; ++frame) {
    car->throttleInput = 1;
    Engine::StepFrames(1);
  }
  ASSERT_GE(body->Position().x, startX + 2000);
  // Held to the bit at the centre of mass; the object's own pose is read back through
  // it in floats, so it is off by rounding only (unheld it drifted 7 mm and 0.03 deg).
  EXPECT_NEAR(body->Position().z, z0, 1e-6f);
  EXPECT_NEAR(body->Rotation().EulerAngles().y, yaw0, 1e-4f);
}

TEST(DriveDeterminism, TwoIdenticalDrivesEndInIdenticalPoses) {
  auto drive = [] {
    EngineWorld world;
    EXPECT_TRUE(SceneManager::LoadScene("physics_test"));
    GameObject* go = Object::Instantiate(std::string_view("TestCar"), Vector3{100, 1, 0}, Quaternion::Euler(0, 90, 0));
    auto* car = go->GetComponent<VehicleController>();
    for (int i = 0; i < 600; ++i) {
      car->throttleInput = (i / 90) % 3 == 2 ? 0.0f : 1.0f;
      car->brakeInput = (i / 90) % 3 == 2 ? 0.5f : 0.0f;
      Engine::StepFrames(1);
    }
    auto* rb = go->GetComponent<Rigidbody>();
    Vector3 p = rb->Position();
    Quaternion q = rb->Rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, car->engineRPM};
  };
  auto a = drive();
  auto b = drive();
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

TEST(VehicleSteps, GameStepsRunBetweenTheControllersOwn) {
  EngineWorld world;
  GameObject* go = GameObject::Create("Car");
  go->AddComponent<Rigidbody>();
  auto* car = go->AddComponent<VehicleController>();
  std::vector<std::string> ran;
  car->AddStep("Sounds", "OverturnReset", [&] { ran.push_back("OverturnReset"); });
  car->AddStep("Visuals", "FuelBurn", [&] { ran.push_back("FuelBurn"); });
  car->AddStep("FuelBurn", "AirControl", [&] { ran.push_back("AirControl"); });
  car->AddStep("", "First", [&] { ran.push_back("First"); });
  EXPECT_EQ(car->StepNames(), (std::vector<std::string>{"First", "Inputs", "Sounds", "OverturnReset", "Visuals",
                                                         "FuelBurn", "AirControl"}));
  Engine::StepFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"First", "OverturnReset", "FuelBurn", "AirControl"}));
  EXPECT_TRUE(car->RemoveStep("First"));
  EXPECT_FALSE(car->RemoveStep("First"));
}

}  // namespace
