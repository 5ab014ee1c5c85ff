/*
 * Packs a car's state into a fixed-size message, checks and unpacks a received one, and applies
 * its drift flag to a remote car's slip. Write and Read must agree on field order and byte order,
 * since the message carries no tags or version. Read hands out a state only after all its checks
 * have passed.
 */
#include "multiplayer/CarStateStream.h"

#include "platform/log.h"
#include "run/CarSlip.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Lowest byte first, whatever the machine's own order: 1.0 has the bits 0x3F800000 and goes out as
// 00 00 80 3F.
void PutFloat(std::vector<uint8_t>& out, float v) {
  const auto bits = std::bit_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

float GetFloat(const std::vector<uint8_t>& in, size_t at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[at + i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

}  // namespace

std::vector<uint8_t> CarStateStream::Write(Vector3 position, Quaternion rotation, bool isDirtDrift) {
  std::vector<uint8_t> out;
  out.reserve(messageSize);
  for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w}) PutFloat(out, v);
  out.push_back(isDirtDrift ? 1 : 0);
  return out;
}

std::optional<CarStateStream::CarState> CarStateStream::Read(const std::vector<uint8_t>& message) {
  // The exact size check comes first because the fixed offsets read below have no bounds checks of
  // their own.
  if (message.size() != messageSize) {
    Log::Warning("CarStateStream: dropped a state of {} bytes (expected {})", message.size(), messageSize);
    return std::nullopt;
  }
  float v[7];
  for (size_t i = 0; i < 7; ++i) {
    v[i] = GetFloat(message, i * 4);
    if (!std::isfinite(v[i])) {
      Log::Warning("CarStateStream: dropped a state with a number that is not finite");
      return std::nullopt;
    }
  }
  // The flag follows the seven floats, at byte 28.
  const uint8_t flag = message[7 * 4];
  if (flag > 1) {
    Log::Warning("CarStateStream: dropped a state with drift flag {}", flag);
    return std::nullopt;
  }
  CarState state;
  state.position = Vector3{v[0], v[1], v[2]};
  state.rotation = Quaternion{v[3], v[4], v[5], v[6]};
  state.isDirtDrift = flag == 1;
  return state;
}

void CarStateStream::ApplyToRemote(const CarState& state, CarSlip& slip) {
  slip.move_Def = 0;
  slip.move_Max = 0;
  slip.isDirt = state.isDirtDrift;
  slip.isDirtDrift = state.isDirtDrift;
}
