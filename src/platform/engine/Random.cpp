/*
 * Draws numbers from a four-word xorshift and shapes them into ranges, unit values and points in
 * or on a circle or sphere. Random forwards to one shared stream, which seeds itself with 0 on
 * first use unless InitState or SetState came earlier. Each draw moves the state on, so adding or
 * reordering draws changes all that a seeded run gets afterwards.
 */
#include "platform/engine/Random.h"

#include <cmath>
#include <utility>

// --- one generator ---

void RandomStream::Seed(uint32_t seed) {
  // Spread the seed over the four words (xorshift must not start all zero).
  uint32_t x = seed;
  // Each word is mixed from the one before, wrapping at 2^32: seed 0 gives s0 = 0, s1 = 1, s2 =
  // 1812433254.
  auto next = [&x] {
    x = 1812433253u * (x ^ (x >> 30)) + 1;
    return x;
  };
  state.s0 = seed;
  state.s1 = next();
  state.s2 = next();
  state.s3 = next();
  if ((state.s0 | state.s1 | state.s2 | state.s3) == 0) state.s0 = 1;
}

void RandomStream::SetState(const State& s) {
  state = s;
  // From four zero words Next would return 0 for ever.
  if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) state.s0 = 1;
}

uint32_t RandomStream::Next() {
  State& s = state;
  // The oldest word must go into t before the shift below overwrites it.
  uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Taken in 64 bits, since the distance between two ints can exceed an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw uniform when the span does not divide 2^32.
  const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  // For span 10 the limit is 4294967290, so the six highest draws are thrown away; a draw of 27
  // with minimum 5 gives 5 + 7 = 12.
  uint64_t r;
  do {
    r = Next();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
  // 2^32 - 1 as the divisor so both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(Next()) / 4294967295.0);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  const double t = static_cast<double>(Next()) / 4294967295.0;
  const float v = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
  // Rounding to float can land just outside the bounds.
  return v > maxInclusive ? maxInclusive : (v < minInclusive ? minInclusive : v);
}

// --- the game's generator ---

namespace {
RandomStream& S() {
  static RandomStream s;
  return s;
}
bool& Seeded() {
  static bool seeded = false;
  return seeded;
}
RandomStream& Game() {
  if (!Seeded()) Random::InitState(0);
  return S();
}
}  // namespace

void Random::InitState(uint32_t seed) {
  S().Seed(seed);
  Seeded() = true;
}

Random::State Random::GetState() { return Game().GetState(); }

void Random::SetState(const State& state) {
  S().SetState(state);
  Seeded() = true;
}

uint32_t Random::Next() { return Game().Next(); }

int Random::Range(int minInclusive, int maxExclusive) { return Game().Range(minInclusive, maxExclusive); }

float Random::Value() { return Game().Value(); }

float Random::Range(float minInclusive, float maxInclusive) { return Game().Range(minInclusive, maxInclusive); }

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    // Points in the corners of the square are redrawn, which keeps the circle evenly filled. The
    // braces fix the order: x is drawn before y.
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    // A point almost at the centre has no reliable direction, so it is drawn again.
    if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
  }
}
