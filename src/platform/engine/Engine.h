#pragma once
// The frame loop and the life of the world.
//
// One frame, in this order (World::RunFrame matches it step by step):
//  1. input: the input hook runs, key edges move on
//  2. Start for every component made before this frame and not started yet
//  3. physics: for each fixedDeltaTime in the accumulator (scaled time):
//       FixedUpdate on every component, the physics step, its contact callbacks,
//       then routines waiting for the end of the step
//  4. Update
//  5. delayed calls (Invoke), MainThread::Pump (service answers), routines
//     (frame, time and condition waits), tweens
//  6. LateUpdate
//  7. the destroy queue (with delayed destroys that fell due), then a scene
//     load asked for during the frame
//
// Tests and the headless runner step a deterministic clock: 60 frames and
// 50 physics steps per simulated second. The app steps real time.

#include <cstdint>
#include <functional>
#include <string>

struct Scene;

// The physics world's place in the frame loop. The physics layer registers
// one; the engine knows nothing of what is behind it.
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  // Advances the physics world by one fixed step of `dt` seconds.
  virtual void Step(float dt) = 0;
  // Runs the trigger and collision callbacks of the step just taken.
  virtual void DispatchContacts() = 0;
  // After the frame's physics steps, before Update: `alpha` (0..1) is how far
  // the frame's time lies between the last step and the next, for drawn
  // poses of interpolated bodies.
  virtual void AfterSteps(float /*alpha*/) {}
  // The world is being shut down, after every object is gone.
  virtual void OnEngineShutdown() {}
};

class Engine {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

  // --- deterministic clock (tests, headless runner) ---
  static void StepFrames(int count = 1);
  // Rounds to whole frames at 60 per second.
  static void RunSeconds(double seconds);
  // Steps frames until `done` returns true (checked after each frame) or
  // `maxSeconds` passed; true when `done` came true.
  static bool RunUntil(const std::function<bool()>& done, double maxSeconds);

  // --- real time (the app) ---
  // One frame of `unscaledSeconds` of real time.
  static void StepFrame(double unscaledSeconds);

  // --- the app leaving the foreground ---
  // Tells every active, enabled component OnApplicationPause(paused).
  static void SendApplicationPause(bool paused);
  // The app spends `seconds` in the background: the pause notice, the device
  // clock moved on by `seconds` (which the world clock reads too), the resume
  // notice, then one frame whose unscaled length is the time away (scaled time
  // stays capped at maximumDeltaTime). Zero or less, or not finite: nothing.
  static void SpendTimeAway(double seconds);
  // While on, every frame moves the device clock on by its unscaled length, so
  // a fixed device clock keeps pace with the stepped game (headless runs).
  static void SetDeviceClockFollowsFrames(bool follow);
  static bool DeviceClockFollowsFrames();

  // --- world ---
  // Destroys every object of every scene (OnDisable, OnDestroy), stops every
  // routine, delayed call and tween, tells the physics layer, clears the main
  // thread queue, resets Time, Random, Input, the layer names and every static
  // registered with AddResetHook. The next world starts from nothing.
  static void Shutdown();
  // Runs at every Shutdown, after the objects are gone: game singletons and
  // static state register their reset here (or with DUSTLINE_ON_ENGINE_RESET).
  static void AddResetHook(std::function<void()> reset);
  // True while a frame runs (scene loads are then deferred).
  static bool InFrame();
  // Live game objects in every scene.
  static size_t ObjectCount();
  // A hash of every object's name, active flag and world pose, in creation
  // order, for determinism checks.
  static uint64_t StateHash();

  // --- hooks ---
  // The physics world registers itself; nullptr unregisters. Not owned.
  static void SetPhysicsStepper(PhysicsStepper* stepper);
  static PhysicsStepper* GetPhysicsStepper();
  // Runs at the input stage of every frame (the scripted player sets keys and pedals here).
  static void SetInputHook(std::function<void()> hook);
  // Runs after every frame of the deterministic clock (StepFrames, RunSeconds,
  // RunUntil). The headless runner holds its loop to the wall clock here while
  // it shares a race with another process. A host setting: it outlives Shutdown.
  static void SetFramePacer(std::function<void()> pacer);
};

// Gives a test its own world: Shutdown when it goes (and when it starts, in
// case an earlier test left something).
class EngineWorld {
 public:
  EngineWorld();
  ~EngineWorld();
  EngineWorld(const EngineWorld&) = delete;
  EngineWorld& operator=(const EngineWorld&) = delete;
};

#define DUSTLINE_RESET_CONCAT2(a, b) a##b
#define DUSTLINE_RESET_CONCAT(a, b) DUSTLINE_RESET_CONCAT2(a, b)
// Registers a reset function from a .cpp at start-up: DUSTLINE_ON_ENGINE_RESET([] { counter = 0; });
#define DUSTLINE_ON_ENGINE_RESET(fn)                                                               \
  [[maybe_unused]] static const bool DUSTLINE_RESET_CONCAT(dustlineResetHook_, __LINE__) = [] { \
    ::Engine::AddResetHook(fn);                                                                    \
    return true;                                                                                   \
  }();
