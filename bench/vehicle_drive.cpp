// One test car driven by a fixed pedal script for 60 simulated seconds on a 2 km
// rolling track profile with 30 loose props. Reports simulated seconds per wall-clock
// second on one core ("sim_per_wall", timed over the drive alone, not the set-up);
// the aim is at least 1000. Beside it: the same drive stepped by Bullet directly (the
// floor) with the ratio of the two (the aim is at most 1.25), the frame cost from 10 to
// 300 props, and the peak memory of half an hour among 300 props (the aim is under 32 MB).

#include "DriveScene.h"
#include "platform/engine.h"
#include "platform/physics/BoxTrackProfileAlgorithm.h"
#include "platform/physics/TrackProfileShape.h"
#include "platform/vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Wall-clock and this thread's processor seconds: on a shared machine the second says
// what one core does, the first what a player waits.
struct Spent {
  double wall = 0, cpu = 0;
  Spent& operator+=(const Spent& o) {
    wall += o.wall;
    cpu += o.cpu;
    return *this;
  }
};

class Stopwatch {
 public:
  Stopwatch() : wall(std::chrono::steady_clock::now()), cpu(ThreadSeconds()) {}
  Spent Elapsed() const {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), ThreadSeconds() - cpu};
  }

 private:
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  std::chrono::steady_clock::time_point wall;
  double cpu;
};

void BuildTrack(int props = 30) {
  GameObject* ground = GameObject::Create("Ground");
  auto* track = ground->AddComponent<TrackProfileCollider>();
  track->points = drive_scene::TrackPoints();
  track->depth = drive_scene::kGroundDepth;
  track->thickness = drive_scene::kGroundThickness;
  for (int i = 0; i < props; ++i) {
    GameObject* prop = GameObject::Create("Prop");
    prop->transform->SetPosition(drive_scene::PropPosition(i));
    const float s = drive_scene::kPropSize;
    prop->AddComponent<BoxCollider>()->size = {s, s, s};
    prop->AddComponent<Rigidbody>()->SetMass(drive_scene::kPropMass);
  }
}

// One drive of the test car over the shared scene; returns the wall seconds of the drive
// alone (not the set-up).
Spent LayerDrive(int props, double seconds) {
  EngineWorld world;
  BuildTrack(props);
  GameObject* go = Object::Instantiate(std::string_view("TestCar"), Vector3{0, 6, 0}, Quaternion::Euler(0, 90, 0));
  auto* car = go->GetComponent<VehicleController>();
  const Stopwatch watch;
  const int frames = static_cast<int>(seconds * Engine::kFramesPerSecond);
  for (int i = 0; i < frames; ++i) {
    car->throttleInput = drive_scene::Throttle(i, Engine::kFramesPerSecond);
    car->brakeInput = drive_scene::Brake(i, Engine::kFramesPerSecond);
    Engine::StepFrames(1);
  }
  const Spent spent = watch.Elapsed();
  benchmark::DoNotOptimize(go->transform->Position());
  return spent;
}

// The floor: the same bodies in Bullet directly, with our ground shape and box-on-ground
// routine compiled in, a compound chassis (body and cabin) on Bullet's own four-wheel
// ray-cast vehicle, the same step, locks, solver settings and pedal script. What the
// layer costs on top of this is the layer's own.
Spent FloorDrive(int props, double seconds) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  BoxTrackProfileAlgorithm::CreateFunc boxOnGround;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_CONCAVE_SHAPE_TYPE, &boxOnGround);
  dispatcher.registerCollisionCreateFunc(CUSTOM_CONCAVE_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, &boxOnGround);
  btDbvtBroadphase broadphase;
  broadphase.m_deferedcollide = true;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setForceUpdateAllAabbs(false);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  world.getSolverInfo().m_numIterations = 6;
  world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;

  TrackProfileShape groundShape(drive_scene::TrackPoints(), drive_scene::kGroundDepth * 0.5f,
                                drive_scene::kGroundThickness);
  btCollisionObject ground;
  ground.setCollisionShape(&groundShape);
  ground.setFriction(0.6f);
  world.addCollisionObject(&ground);

  const float h = drive_scene::kPropSize * 0.5f;
  btBoxShape propShape(btVector3(h, h, h));
  btVector3 propInertia;
  propShape.calculateLocalInertia(drive_scene::kPropMass, propInertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < props; ++i) {
    btRigidBody::btRigidBodyConstructionInfo ci(drive_scene::kPropMass, nullptr, &propShape, propInertia);
    const Vector3 p = drive_scene::PropPosition(i);
    ci.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
    ci.m_linearSleepingThreshold = ci.m_angularSleepingThreshold = 0.08f;
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    world.addRigidBody(bodies.back().get());
  }

  // The test car: 1200 kg, body and cabin boxes about a centre of mass 0.7 m up, facing +x.
  btCompoundShape chassisShape;
  btBoxShape bodyBox(btVector3(0.9f, 0.4f, 2.1f)), cabinBox(btVector3(0.8f, 0.35f, 0.95f));
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &bodyBox);
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, -0.3f)), &cabinBox);
  const float carMass = 1200;
  btVector3 carInertia;
  chassisShape.calculateLocalInertia(carMass, carInertia);
  btRigidBody::btRigidBodyConstructionInfo carInfo(carMass, nullptr, &chassisShape, carInertia);
  carInfo.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(0, 6.7f, 0));
  carInfo.m_linearDamping = 0.05f * drive_scene::kStep;
  carInfo.m_angularDamping = 0.5f * drive_scene::kStep;
  btRigidBody chassis(carInfo);
  chassis.setLinearFactor(btVector3(1, 1, 0));
  chassis.setAngularFactor(btVector3(0, 0, 1));
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);

  btVehicleRaycaster* raycaster = new btDefaultVehicleRaycaster(&world);
  std::unique_ptr<btVehicleRaycaster> ownRaycaster(raycaster);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 30000.0f / carMass;
  tuning.m_suspensionDamping = tuning.m_suspensionCompression = 3500.0f / carMass;
  tuning.m_maxSuspensionTravelCm = 30;
  tuning.m_frictionSlip = 1.0f;
  btRaycastVehicle vehicle(tuning, &chassis, raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  world.addAction(&vehicle);
  for (float x : {-0.85f, 0.85f})
    for (float z : {1.35f, -1.35f})
      vehicle.addWheel(btVector3(x, 0.2f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.45f, tuning, z > 0);

  // Engine force as the layer's first gear gives it, held off past the same top speed.
  const float driveForce = 400.0f * 3.2f * 3.4f / 0.45f / 4.0f;
  const float topSpeed = 120.0f / 3.6f;
  const Stopwatch watch;
  const int frames = static_cast<int>(seconds * 60);
  int stepsDone = 0;
  for (int i = 0; i < frames; ++i) {
    const float throttle = drive_scene::Throttle(i, 60), brake = drive_scene::Brake(i, 60);
    const bool fast = chassis.getLinearVelocity().length() >= topSpeed;
    for (int w = 0; w < 4; ++w) {
      vehicle.applyEngineForce(fast ? 0.0f : throttle * driveForce, w);
      vehicle.setBrake(brake * 3000.0f / 0.45f / 4.0f, w);
    }
    // 50 steps a second under 60 frames, as the engine's accumulator gives them.
    const int due = (i + 1) * 50 / 60;
    for (; stepsDone < due; ++stepsDone) world.stepSimulation(drive_scene::kStep, 0, drive_scene::kStep);
  }
  const Spent spent = watch.Elapsed();
  benchmark::DoNotOptimize(chassis.getWorldTransform().getOrigin());
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeCollisionObject(&ground);
  return spent;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void VehicleDrive(benchmark::State& state) {
  Spent spent;
  double simulated = 0;
  for (auto _ : state) {
    spent += LayerDrive(30, 60);
    simulated += 60.0;
  }
  state.counters["sim_per_wall"] = spent.wall > 0 ? simulated / spent.wall : 0;
  state.counters["sim_per_cpu"] = spent.cpu > 0 ? simulated / spent.cpu : 0;
}

// The layer against the floor on the same bodies: medians of 5 alternating rounds.
void VehicleDriveAgainstFloor(benchmark::State& state) {
  std::vector<double> layerWall, floorWall, layerCpu, floorCpu;
  for (auto _ : state) {
    const Spent layer = LayerDrive(30, 60);
    const Spent floor = FloorDrive(30, 60);
    layerWall.push_back(layer.wall);
    layerCpu.push_back(layer.cpu);
    floorWall.push_back(floor.wall);
    floorCpu.push_back(floor.cpu);
  }
  const double lw = Median(layerWall), fw = Median(floorWall), lc = Median(layerCpu), fc = Median(floorCpu);
  state.counters["layer_sim_per_wall"] = lw > 0 ? 60.0 / lw : 0;
  state.counters["floor_sim_per_wall"] = fw > 0 ? 60.0 / fw : 0;
  state.counters["layer_sim_per_cpu"] = lc > 0 ? 60.0 / lc : 0;
  state.counters["floor_sim_per_cpu"] = fc > 0 ? 60.0 / fc : 0;
  state.counters["layer_over_floor_cpu"] = fc > 0 ? lc / fc : 0;
}

// The cost of a frame as the props grow: it should grow in step with them, not faster.
void DriveFrameCostByProps(benchmark::State& state) {
  const int props = static_cast<int>(state.range(0));
  Spent spent;
  for (auto _ : state) spent += LayerDrive(props, 30);
  const double frames = 30.0 * Engine::kFramesPerSecond * static_cast<double>(state.iterations());
  state.counters["props"] = props;
  state.counters["cpu_us_per_frame"] = frames > 0 ? spent.cpu / frames * 1e6 : 0;
}

// Half an hour of driving among 300 props: peak memory must stay flat.
void LongDriveMemory(benchmark::State& state) {
  for (auto _ : state) LayerDrive(300, 30 * 60);
  state.counters["peak_rss_mb"] = static_cast<double>(PeakResidentKb()) / 1024.0;
}

}  // namespace

BENCHMARK(VehicleDrive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VehicleDriveAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DriveFrameCostByProps)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LongDriveMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
