#pragma once
// The scene the driving benchmarks share: 2 km of gentle hills as a track profile, a
// point every 2 m, and loose 0.8 m crates of 30 kg dropped along it every 60 m.

#include "platform/math.h"

#include <cmath>
#include <vector>

namespace drive_scene {

constexpr float kStep = 0.02f;
constexpr float kGroundDepth = 30.0f;
constexpr float kGroundThickness = 5.0f;
constexpr float kPropSize = 0.8f;
constexpr float kPropMass = 30.0f;

inline std::vector<Vector2> TrackPoints() {
  std::vector<Vector2> points;
  for (int i = 0; i <= 1000; ++i) {
    const float x = -20.0f + 2.0f * i;
    points.push_back({x, 3.0f * std::sin(x * 0.02f) + 1.2f * std::sin(x * 0.071f)});
  }
  return points;
}

// Where prop i of `count` is dropped: every 60 m for the first 30, then filling in between.
inline Vector3 PropPosition(int i) {
  const float x = 40.0f + 60.0f * static_cast<float>(i % 30) + 2.0f * static_cast<float>(i / 30);
  return {x, 8.0f, static_cast<float>(i % 3) - 1.0f};
}

// The pedal script: gas, a lift and a brake tap every 10 s.
inline float Throttle(int frame, int framesPerSecond) { return (frame / framesPerSecond) % 10 < 7 ? 1.0f : 0.0f; }
inline float Brake(int frame, int framesPerSecond) { return (frame / framesPerSecond) % 10 == 8 ? 1.0f : 0.0f; }

}  // namespace drive_scene
