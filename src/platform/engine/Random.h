#pragma once
// The game's random numbers: one seedable generator for the whole game, so a
// seeded test or run repeats exactly, and small generators of the same kind
// that a component owns, so what it draws does not depend on who else drew.

#include "platform/math.h"

#include <cstdint>

// One xorshift generator with the game's draw rules.
class RandomStream {
 public:
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    bool operator==(const State&) const = default;
  };

  RandomStream() { Seed(0); }
  explicit RandomStream(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed);
  const State& GetState() const { return state; }
  void SetState(const State& s);

  // Uniform over [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform over [minInclusive, maxInclusive] (the bounds may come in either order).
  float Range(float minInclusive, float maxInclusive);
  // Uniform over [0, 1].
  float Value();
  uint32_t Next();

 private:
  State state;
};

class Random {
 public:
  using State = RandomStream::State;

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
