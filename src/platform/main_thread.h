#pragma once
// The main thread's queue of service answers. Online stand-ins (backend, store,
// adverts, clock, ...) may finish their work on worker threads, but every answer
// the game sees runs here, on the main thread, inside the frame loop: the engine
// calls Pump once per frame at the delayed-calls stage.

#include <cstdint>
#include <functional>

class MainThread {
 public:
  using Task = std::function<void()>;

  // Thread-safe: queue `task` for the next Pump.
  static void Post(Task task);
  // Thread-safe: queue `task` to run once `frames` more Pumps have passed (0 = next Pump).
  static void PostAfterFrames(int frames, Task task);
  // Thread-safe: queue `task` for the first Pump at or after `seconds` of unscaled time from now.
  static void PostAfterSeconds(double seconds, Task task);

  // Main thread only: runs every task that is due. Tasks posted while pumping wait for the next Pump.
  static void Pump(double unscaledTime);
  // Runs Pump until nothing is queued or `maxPumps` passed; for tests without a frame loop.
  static void Drain(int maxPumps = 1000);
  // Tasks still waiting.
  static size_t Pending();
  // Drops every waiting task (engine shutdown, test teardown).
  static void Clear();
};
