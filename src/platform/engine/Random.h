#pragma once
// The game's random numbers: one seedable generator for the whole game, so a
// seeded test or run repeats exactly.

#include "platform/math.h"

#include <cstdint>

class Random {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  static void InitState(uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // Uniform over [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform over [minInclusive, maxInclusive] (the bounds may come in either order).
  static float Range(float minInclusive, float maxInclusive);
  // Uniform over [0, 1].
  static float Value();
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();

 private:
  static uint32_t Next();
};
