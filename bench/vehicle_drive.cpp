// One test car driven by a fixed pedal script for 60 simulated seconds on a 2 km
// rolling track profile with 30 loose props. Reports simulated seconds per wall-clock
// second on one core ("sim_per_wall", timed over the drive alone, not the set-up);
// the aim is at least 1000.

#include "platform/engine.h"
#include "platform/vehicle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

void BuildTrack() {
  GameObject* ground = GameObject::Create("Ground");
  auto* track = ground->AddComponent<TrackProfileCollider>();
  // 2 km of gentle hills, a point every 2 m.
  for (int i = 0; i <= 1000; ++i) {
    float x = -20.0f + 2.0f * i;
    float y = 3.0f * std::sin(x * 0.02f) + 1.2f * std::sin(x * 0.071f);
    track->points.push_back({x, y});
  }
  track->depth = 30;
  for (int i = 0; i < 30; ++i) {
    GameObject* prop = GameObject::Create("Prop");
    float x = 40.0f + 60.0f * i;
    prop->transform->SetPosition({x, 8.0f, (i % 3) - 1.0f});
    prop->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    prop->AddComponent<Rigidbody>()->SetMass(30);
  }
}

void VehicleDrive(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    EngineWorld world;
    BuildTrack();
    GameObject* go = Object::Instantiate(std::string_view("TestCar"), Vector3{0, 6, 0}, Quaternion::Euler(0, 90, 0));
    auto* car = go->GetComponent<VehicleController>();
    auto start = std::chrono::steady_clock::now();
    const int frames = 60 * Engine::kFramesPerSecond;
    for (int i = 0; i < frames; ++i) {
      // Gas, a lift and a brake tap every 10 s.
      int second = i / Engine::kFramesPerSecond;
      car->throttleInput = second % 10 < 7 ? 1.0f : 0.0f;
      car->brakeInput = second % 10 == 8 ? 1.0f : 0.0f;
      Engine::StepFrames(1);
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += 60.0;
    benchmark::DoNotOptimize(go->transform->Position());
  }
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}

}  // namespace

BENCHMARK(VehicleDrive)->Unit(benchmark::kMillisecond)->Iterations(3);
