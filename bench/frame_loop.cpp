// The cost of one frame of the engine's loop with 10,000 active objects, each
// with a per-frame and a per-physics-step callback (no physics world behind
// it), so the loop's own overhead shows.

#include "platform/engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  float speed = 1;
  void Update() override { angle += speed * Time::deltaTime; }
  void FixedUpdate() override { speed += 0.001f * Time::deltaTime; }
};

void BuildWorld(int count) {
  Engine::Shutdown();
  for (int i = 0; i < count; ++i) GameObject::Create("spinner")->AddComponent<Spinner>()->speed = 1 + i % 7;
  Engine::StepFrames(1);  // every Start done
}

void BM_FrameWithActiveObjects(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildWorld(count);
  for (auto _ : state) Engine::StepFrames(1);
  state.counters["objects"] = count;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  Engine::Shutdown();
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with a routine waiting a frame and a tween on every tenth object.
class Waiter : public Component {
 public:
  Routine Loop() {
    for (;;) co_await NextFrame();
  }
};

void BM_FrameWithRoutinesAndTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildWorld(count);
  int i = 0;
  for (GameObject* g : Object::FindObjectsOfType<GameObject>()) {
    if (i++ % 10 != 0) continue;
    auto* w = g->AddComponent<Waiter>();
    w->StartCoroutine(w->Loop());
    Tween::Value(fmt::format("t{}", i), 0, 1, 1e9f).SetOwner(g);
  }
  for (auto _ : state) Engine::StepFrames(1);
  state.counters["objects"] = count;
  Engine::Shutdown();
}
BENCHMARK(BM_FrameWithRoutinesAndTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
