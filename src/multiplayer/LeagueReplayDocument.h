#pragma once
// The document of every rated run a player has recorded, kept on the backend as their
// file "replays": {level: {"checkpoint_i": {"poses": {"pos_j": {x, y, z}},
// "rotes": {"rot_j": {w, x, y, z}}}}}. Our own writer makes its text (no blanks, keys in
// order, numbers as floats with at most 7 significant digits, exact zeros left out), stored
// zlib-compressed in Base64. Another player's file is outside input: the reader checks
// every level whole and drops the ones that fail.

#include "run/GhostRecording.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LeagueReplayDocument {
 public:
  static constexpr size_t kMaxBase64Bytes = 2u << 20;   // 2 MiB
  static constexpr size_t kMaxTextBytes = 4u << 20;     // 4 MiB inflated
  static constexpr size_t kMaxUploadBytes = 1u << 20;   // the backend's file cap (encoded)
  static constexpr int kMaxNesting = 8;
  static constexpr size_t kMaxLevels = 128;
  static constexpr size_t kMaxLevelName = 64;

  // The document's text.
  static std::string Text(const nlohmann::ordered_json& document);
  // The text compressed and in Base64: the content of the file "replays".
  static std::string Encode(const nlohmann::ordered_json& document);
  // The one reader of downloaded documents; none when the text is not one at all. Levels
  // that fail their checks are dropped (named in the log), the rest kept.
  static std::optional<nlohmann::ordered_json> Decode(std::string_view base64);
  // Checks one level record (segments, sample numbering, counts, numbers); the reason in `why`.
  static bool LevelOk(const nlohmann::ordered_json& level, std::string& why);

  // --- converters ---
  // A position object with zero components left out.
  static nlohmann::ordered_json FromSerializableVector3(const SerializableVector3& v);
  // A rotation object in the order "w", "x", "y", "z", zero components left out.
  static nlohmann::ordered_json FromSerializableQuaternion(const SerializableQuaternion& q);
  // The level record of a recording: segments from the positions.
  static nlohmann::ordered_json ConvertReplayLevelToJSONSerializable(
      const std::vector<std::vector<SerializableVector3>>& positions,
      const std::vector<std::vector<SerializableQuaternion>>& rotations);
};
