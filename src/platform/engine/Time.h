#pragma once
// The clocks the game reads. The frame loop writes them; game code only reads
// them, apart from timeScale (slow motion, pause) and fixedDeltaTime.
// Inside FixedUpdate, deltaTime is the physics step length and time is fixedTime.

#include <cstdint>

class Time {
 public:
  static inline float deltaTime = 0;          // scaled length of this frame
  static inline float unscaledDeltaTime = 0;  // real length of this frame
  static inline float fixedDeltaTime = 0.02f; // physics step length (scaled time)
  static inline float fixedUnscaledDeltaTime = 0.02f;
  static inline float timeScale = 1;          // 0 pauses scaled time and physics
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this (scaled)
  static inline float time = 0;               // scaled time at the start of this frame
  static inline double timeAsDouble = 0;
  static inline float unscaledTime = 0;       // unscaled time at the start of this frame
  static inline double unscaledTimeAsDouble = 0;
  static inline float fixedTime = 0;          // scaled time of the last physics step
  static inline double fixedTimeAsDouble = 0;
  static inline float realtimeSinceStartup = 0;  // real (or simulated real) time since the world began
  static inline int frameCount = 0;           // frames begun
  static inline int64_t fixedStepCount = 0;   // physics steps taken
  static inline bool inFixedTimeStep = false;

  // A due time this close after the clock counts as reached: frame times are
  // sums of 1/60 s, which land a hair below whole numbers.
  static constexpr double kDueSlack = 1e-7;

  // Back to the start values; the engine calls it when the world resets.
  static void Reset();
};
