#include "platform/engine/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneLoading.h"
#include "platform/engine/Schedulers.h"
#include "platform/engine/StepHooks.h"
#include "platform/engine/Time.h"
#include "platform/engine/TweenRunner.h"
#include "platform/engine/World.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/main_thread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
PhysicsStepper* physicsStepper = nullptr;
std::function<void()> inputHook;
std::vector<std::function<void()>>& BeforeStepHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
// Steps whose end lies this close past the frame's time still belong to the
// frame, so 60 frames of 1/60 s hold exactly 50 steps of 0.02 s.
constexpr double kStepSlack = Time::kDueSlack;
// A host setting, like a fixed device clock: it outlives world resets.
bool deviceClockFollowsFrames = false;
// The frame after a stay in the background: the device clock was moved already.
bool awayFrame = false;
}  // namespace

void Time::Reset() {
  deltaTime = 0;
  unscaledDeltaTime = 0;
  fixedDeltaTime = 0.02f;
  fixedUnscaledDeltaTime = 0.02f;
  timeScale = 1;
  maximumDeltaTime = 1.0f / 3.0f;
  time = 0;
  timeAsDouble = 0;
  unscaledTime = 0;
  unscaledTimeAsDouble = 0;
  fixedTime = 0;
  fixedTimeAsDouble = 0;
  realtimeSinceStartup = 0;
  frameCount = 0;
  fixedStepCount = 0;
  inFixedTimeStep = false;
}

// The frame order, as written next to Engine in Engine.h.
void World::RunFrame(double unscaledSeconds) {
  if (inFrame) {
    Log::Error("Engine: a frame was asked for inside a frame; ignored");
    return;
  }
  inFrame = true;
  ++Time::frameCount;
  Time::unscaledDeltaTime = static_cast<float>(unscaledSeconds);
  Time::unscaledTimeAsDouble += unscaledSeconds;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  if (deviceClockFollowsFrames && !awayFrame) DeviceClock::Advance(unscaledSeconds);
  awayFrame = false;
  double scaled = unscaledSeconds * std::max(0.0f, Time::timeScale);
  scaled = std::min(scaled, static_cast<double>(Time::maximumDeltaTime));
  Time::deltaTime = static_cast<float>(scaled);
  Time::timeAsDouble += scaled;
  Time::time = static_cast<float>(Time::timeAsDouble);

  // 1. input
  Input::BeginFrame();
  if (inputHook) inputHook();

  // 2. Start of what was made before this frame
  RunStarts();

  // 3. physics steps from the accumulated time
  FixedSteps();

  // 4. per-frame callbacks
  RunList(kUpdateList);

  // 5. delayed calls, service answers, routines, tweens
  InvokeScheduler::Get().Run();
  MainThread::Pump(Time::unscaledTimeAsDouble);
  RoutineScheduler::Get().RunFrame();
  TweenRunner::Get().Run();

  // 6. late callbacks
  RunList(kLateList);

  // 7. destroy queue, then a scene load asked for during the frame
  FlushDestroyQueue();
  SceneLoading::RunPending();
  inFrame = false;
}

void World::FixedSteps() {
  // The step as the decimal it was written as (0.02f is 0.0199999995...), so
  // physics time keeps pace with frame time over long runs.
  const double step = std::round(static_cast<double>(Time::fixedDeltaTime) * 1e7) / 1e7;
  if (step <= 0) return;
  // No more steps than the longest frame allows: a stall must not snowball.
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(Time::maximumDeltaTime / step)));
  int steps = 0;
  const float frameDelta = Time::deltaTime;
  const float frameTime = Time::time;
  while (Time::fixedTimeAsDouble + step <= Time::timeAsDouble + kStepSlack) {
    if (steps++ >= maxSteps) {
      Time::fixedTimeAsDouble = Time::timeAsDouble;  // drop the backlog
      break;
    }
    Time::fixedTimeAsDouble += step;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
    ++Time::fixedStepCount;
    Time::inFixedTimeStep = true;
    Time::deltaTime = static_cast<float>(step);
    Time::time = Time::fixedTime;

    for (auto& hook : BeforeStepHooks())
      if (hook) hook();
    RunList(kFixedList);
    if (physicsStepper) {
      physicsStepper->Step(static_cast<float>(step));
      physicsStepper->DispatchContacts();
    }
    RoutineScheduler::Get().RunFixed();

    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
    Time::time = frameTime;
  }
  Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
  if (physicsStepper) {
    const double alpha = (Time::timeAsDouble - Time::fixedTimeAsDouble) / step;
    physicsStepper->AfterSteps(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  }
}

// --- Engine ---

void Engine::StepFrames(int count) {
  for (int i = 0; i < count; ++i) World::Get().RunFrame(kFrameSeconds);
}

void Engine::RunSeconds(double seconds) {
  StepFrames(static_cast<int>(std::llround(seconds * kFramesPerSecond)));
}

bool Engine::RunUntil(const std::function<bool()>& done, double maxSeconds) {
  const long long frames = std::llround(maxSeconds * kFramesPerSecond);
  for (long long i = 0; i < frames; ++i) {
    World::Get().RunFrame(kFrameSeconds);
    if (done && done()) return true;
  }
  return done && done();
}

void Engine::StepFrame(double unscaledSeconds) {
  World::Get().RunFrame(std::max(0.0, unscaledSeconds));
}

void Engine::SendApplicationPause(bool paused) {
  // Handles first: a notice may destroy objects or make new ones.
  std::vector<Ref<Component>> targets;
  for (GameObject* g : World::Get().Objects()) {
    if (!g || !g->ActiveInHierarchy()) continue;
    for (const auto& c : g->Components()) targets.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c && c->Enabled() && c->gameObject->ActiveInHierarchy()) c->OnApplicationPause(paused);
  }
}

void Engine::SpendTimeAway(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  if (World::Get().inFrame) {
    Log::Error("Engine: the app cannot leave the foreground inside a frame; ignored");
    return;
  }
  SendApplicationPause(true);
  DeviceClock::Advance(seconds);
  SendApplicationPause(false);
  awayFrame = true;
  World::Get().RunFrame(seconds);
}

void Engine::SetDeviceClockFollowsFrames(bool follow) { deviceClockFollowsFrames = follow; }
bool Engine::DeviceClockFollowsFrames() { return deviceClockFollowsFrames; }

void Engine::Shutdown() {
  World& w = World::Get();
  w.DestroyEverything();
  RoutineScheduler::Get().Reset();
  InvokeScheduler::Get().Reset();
  TweenRunner::Get().Reset();
  SceneLoading::Reset();
  if (physicsStepper) physicsStepper->OnEngineShutdown();
  physicsStepper = nullptr;
  inputHook = nullptr;
  World::Discard();
  MainThread::Clear();
  Time::Reset();
  Random::InitState(0);
  Input::Reset();
  LayerMask::Reset();
  ContentLoader::Reset();
  for (auto& hook : ResetHooks())
    if (hook) hook();
}

void StepHooks::AddBeforeStep(std::function<void()> hook) { BeforeStepHooks().push_back(std::move(hook)); }

void Engine::AddResetHook(std::function<void()> reset) { ResetHooks().push_back(std::move(reset)); }

bool Engine::InFrame() { return World::Get().inFrame; }

size_t Engine::ObjectCount() {
  size_t n = 0;
  for (GameObject* g : World::Get().Objects()) n += g ? 1 : 0;
  return n;
}

uint64_t Engine::StateHash() {
  // FNV-1a over names, flags and the exact bits of every pose.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  };
  auto mixFloat = [&mix](float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same pose
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(&bits, sizeof bits);
  };
  for (GameObject* g : World::Get().Objects()) {
    if (!g) continue;
    mix(g->name.data(), g->name.size());
    const bool active = g->ActiveSelf();
    mix(&active, sizeof active);
    const Vector3 p = g->transform->Position();
    const Quaternion q = g->transform->Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mixFloat(f);
  }
  return h;
}

void Engine::SetPhysicsStepper(PhysicsStepper* stepper) { physicsStepper = stepper; }
PhysicsStepper* Engine::GetPhysicsStepper() { return physicsStepper; }
void Engine::SetInputHook(std::function<void()> hook) { inputHook = std::move(hook); }

EngineWorld::EngineWorld() { Engine::Shutdown(); }
EngineWorld::~EngineWorld() { Engine::Shutdown(); }
