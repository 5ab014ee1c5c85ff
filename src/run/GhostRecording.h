#pragma once
// The pose samples of one run, one segment per checkpoint, and the ghost file that keeps
// the last finished run of a level scene. The file has one fixed layout, read all or
// nothing, so a damaged or planted file never decides what gets built:
//
//   "DLGH", u32 version 1, u32 name length (<= 64) + UTF-8 name, f32 fps,
//   u32 segments (<= 256), per segment u32 n (<= 50,000) and n x 7 f32
//   (x, y, z, qx, qy, qz, qw), u32 CRC-32 of every byte before it; nothing after.
//   Little-endian, at most 200,000 samples in all.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A world position sample.
struct SerializableVector3 {
  float x = 0, y = 0, z = 0;
  SerializableVector3() = default;
  SerializableVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  bool operator==(const SerializableVector3&) const = default;
};

// A world rotation sample.
struct SerializableQuaternion {
  float x = 0, y = 0, z = 0, w = 1;
  SerializableQuaternion() = default;
  SerializableQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  bool operator==(const SerializableQuaternion&) const = default;
};

struct GhostRecording {
  std::string levelName;
  float fps = 0;  // the sample period in seconds (a period, not a rate)
  std::vector<std::vector<SerializableVector3>> listArr_pos;
  std::vector<std::vector<SerializableQuaternion>> listArr_rot;

  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kMaxName = 64;
  static constexpr uint32_t kMaxSegments = 256;
  static constexpr uint32_t kMaxSegmentSamples = 50000;
  static constexpr uint32_t kMaxSamples = 200000;
  static constexpr float kMaxCoordinate = 1e6f;

  size_t SampleCount() const;

  // --- the ghost file ---
  // The bytes of the file; segments beyond the caps are not written (the recorder stays
  // far below them: 256 checkpoints, 3.5 hours at 0.25 s per sample).
  std::string Encode() const;
  // The recording in `bytes`, or none with the reason: any mismatch refuses the whole file.
  static std::optional<GhostRecording> Decode(std::string_view bytes, const std::string& expectedLevel,
                                              std::string& why);
  // Writes "<path>.tmp" beside the file, flushes and syncs it, then renames it over the
  // file: a crash leaves the old ghost or the new one, never half of one.
  bool WriteFile(const std::string& path, std::string& why) const;
  static std::optional<GhostRecording> ReadFile(const std::string& path, const std::string& expectedLevel,
                                                std::string& why);

  // --- a rival's run from the league ---
  // The level record {"checkpoint_0": {"poses": {"pos_0": {x, y, z}, ...}, "rotes": {"rot_0": {...}}}, ...}:
  // segments in order up to min(members, segments, 256); within each, "pos_j"/"rot_j" from
  // 0 without a gap and in equal numbers; a missing component reads 0. Anything else (or a
  // record of another level) gives none, with the reason.
  static std::optional<GhostRecording> FromLeagueRecord(const nlohmann::ordered_json& level,
                                                        const std::string& levelName, float samplePeriod,
                                                        size_t segments, std::string& why);
};
