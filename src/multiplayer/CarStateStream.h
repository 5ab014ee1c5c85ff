#pragma once
// The per-car state written each network tick of a race: the car's position,
// its rotation and whether it drifts on dirt. The local car writes it; a remote
// copy reads it and shows the same dirt drift (its own slip settled to zero, so
// the other device's flag alone drives the effect).
//
// Wire form: 7 little-endian 32-bit floats (x, y, z, qx, qy, qz, qw) and one
// byte 0/1 for the drift flag. Anything else is logged and dropped.

#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <vector>

class CarSlip;

class CarStateStream {
 public:
  struct CarState {
    Vector3 position;
    Quaternion rotation;
    bool isDirtDrift = false;
  };

  static constexpr size_t messageSize = 7 * 4 + 1;

  // The local car's message; isDirtDrift is false for a car without slip.
  static std::vector<uint8_t> Write(Vector3 position, Quaternion rotation, bool isDirtDrift);
  // None (logged) for a message of the wrong size, a flag other than 0/1 or a
  // number that is not finite.
  static std::optional<CarState> Read(const std::vector<uint8_t>& message);
  // A remote car's slip after a received state: no slide of its own, on dirt
  // and drifting exactly while the other device says it drifts.
  static void ApplyToRemote(const CarState& state, CarSlip& slip);
};
