/*
 * Turns recordings into a JSON document and its compressed Base64 form, and turns downloaded text
 * back into a checked document. Outgoing data passes from the converters through Text to Encode.
 * Incoming data passes through Decode, whose checks run from cheap to costly: encoded size,
 * inflated size, nesting, JSON syntax, then each level by name, count and content. A bad file
 * yields nothing, while a bad level costs only itself.
 */
#include "multiplayer/LeagueReplayDocument.h"

#include "platform/codec.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <cmath>

namespace {

using json = nlohmann::ordered_json;

void WriteString(std::string& out, const std::string& s) {
  // nlohmann's own escaping: quotes, backslashes and control characters.
  out += json(s).dump();
}

// Negative zero compares equal to 0.0, so it counts as zero as well.
bool IsZeroNumber(const json& v) { return v.is_number() && v.get<double>() == 0.0; }

void Write(std::string& out, const json& v) {
  if (v.is_object()) {
    out.push_back('{');
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Leaving zeros out applies to object members only: {"x":0,"y":1.5} becomes {"y":1.5}. Array
      // elements are always written, since dropping one would shift those after it.
      if (IsZeroNumber(it.value())) continue;  // exact zeros (either sign) are left out
      if (!first) out.push_back(',');
      // Cleared only once a member is really written, so a skipped leading zero leaves no stray
      // comma.
      first = false;
      WriteString(out, it.key());
      out.push_back(':');
      Write(out, it.value());
    }
    out.push_back('}');
  } else if (v.is_array()) {
    out.push_back('[');
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out.push_back(',');
      Write(out, v[i]);
    }
    out.push_back(']');
  } else if (v.is_number()) {
    // Single precision, general form, at most 7 significant digits, no locale.
    out += fmt::format("{:.7G}", static_cast<float>(v.get<double>()));
  } else {
    // Strings, booleans and null take the library's own form.
    out += v.dump();
  }
}

// Deepest nesting of objects and arrays, outside strings; stops counting past the limit.
int Nesting(std::string_view text, int limit) {
  // For {"a":[1]} the result is 2. Brackets inside strings do not count, and an escaped quote does
  // not end a string. Whether brackets match is left to the parser.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      // Past the limit the exact depth no longer matters, so the scan stops at limit + 1, which is
      // enough for the caller's comparison.
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') --depth;
  }
  return deepest;
}

// Accepts 1 to 64 ASCII letters, digits and underscores; a name with a space, dot or hyphen fails.
bool LevelNameOk(const std::string& name) {
  if (name.empty() || name.size() > LeagueReplayDocument::kMaxLevelName) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

std::string LeagueReplayDocument::Text(const json& document) {
  std::string out;
  Write(out, document);
  return out;
}

std::string LeagueReplayDocument::Encode(const json& document) { return Codec::CompressToBase64(Text(document)); }

bool LeagueReplayDocument::LevelOk(const json& level, std::string& why) {
  if (!level.is_object()) {
    why = "not an object";
    return false;
  }
  if (level.size() > GhostRecording::kMaxSegments) {
    why = "too many segments";
    return false;
  }
  // Looking up exactly as many numbered keys as there are members proves two things at once: the
  // numbering has no gap, and no other key is present. Two members named checkpoint_0 and
  // checkpoint_2 fail with "no checkpoint_1".
  for (size_t i = 0; i < level.size(); ++i) {
    const std::string key = "checkpoint_" + std::to_string(i);
    auto seg = level.find(key);
    if (seg == level.end()) {
      why = "no " + key;
      return false;
    }
    if (!seg->is_object()) {
      why = key + " is not an object";
      return false;
    }
    for (auto it = seg->begin(); it != seg->end(); ++it)
      if (it.key() != "poses" && it.key() != "rotes") {
        why = key + " holds '" + it.key() + "'";
        return false;
      }
  }
  // The samples, numbers and counts are the ghost reader's own checks.
  return GhostRecording::FromLeagueRecord(level, "check", 0.25f, GhostRecording::kMaxSegments, why).has_value();
}

std::optional<json> LeagueReplayDocument::Decode(std::string_view base64) {
  if (base64.size() > kMaxBase64Bytes) {
    Log::Error("LeagueReplayDocument: a replay file of {} bytes is over the cap; not read", base64.size());
    return std::nullopt;
  }
  // The cap is handed to the decompressor because a small input can inflate to a very large text.
  std::optional<std::string> text = Codec::DecompressFromBase64(base64, kMaxTextBytes);
  if (!text) {
    Log::Error("LeagueReplayDocument: a replay file is not compressed Base64 (or inflates past the cap)");
    return std::nullopt;
  }
  // Runs before the parser, so a deeply nested text never gets as far as building a document.
  if (Nesting(*text, kMaxNesting) > kMaxNesting) {
    Log::Error("LeagueReplayDocument: a replay file nests deeper than {}", kMaxNesting);
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("LeagueReplayDocument: a replay file is not a JSON object");
    return std::nullopt;
  }
  json kept = json::object();
  size_t levels = 0;
  // An empty reason means the level passed. Only kept levels are counted, so dropped ones do not
  // use up the limit of 128.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::string why;
    if (!LevelNameOk(it.key())) why = "not a level name";
    else if (levels >= kMaxLevels) why = "past the 128 levels a document holds";
    else if (!LevelOk(it.value(), why)) why = why.empty() ? "malformed" : why;
    if (!why.empty()) {
      Log::Warning("LeagueReplayDocument: level '{}' dropped: {}", it.key().substr(0, kMaxLevelName), why);
      continue;
    }
    kept[it.key()] = it.value();
    ++levels;
  }
  // When every level was dropped this is an empty object, which callers can tell apart from the
  // empty optional of an unreadable file.
  return kept;
}

// (0, 1.5, 0) gives {"y":1.5} and the origin gives an empty object, so a reader has to take a
// missing component as 0.
json LeagueReplayDocument::FromSerializableVector3(const SerializableVector3& v) {
  json out = json::object();
  if (v.x != 0) out["x"] = v.x;
  if (v.y != 0) out["y"] = v.y;
  if (v.z != 0) out["z"] = v.z;
  return out;
}

json LeagueReplayDocument::FromSerializableQuaternion(const SerializableQuaternion& q) {
  json out = json::object();
  if (q.w != 0) out["w"] = q.w;
  if (q.x != 0) out["x"] = q.x;
  if (q.y != 0) out["y"] = q.y;
  if (q.z != 0) out["z"] = q.z;
  return out;
}

json LeagueReplayDocument::ConvertReplayLevelToJSONSerializable(
    const std::vector<std::vector<SerializableVector3>>& positions,
    const std::vector<std::vector<SerializableQuaternion>>& rotations) {
  json level = json::object();
  for (size_t i = 0; i < positions.size(); ++i) {
    json poses = json::object(), rotes = json::object();
    // Appending straight to the underlying list avoids the key search that the ordered object
    // makes on each normal insert, which adds up over long recordings. It is sound only because
    // the counter makes every key distinct.
    auto& poseList = poses.get_ref<json::object_t&>();
    auto& rotList = rotes.get_ref<json::object_t&>();
    for (size_t j = 0; j < positions[i].size(); ++j)
      poseList.emplace_back("pos_" + std::to_string(j), FromSerializableVector3(positions[i][j]));
    // A segment without rotations still gets an empty "rotes" object, and an empty segment still
    // gets its checkpoint, so the numbering LevelOk relies on has no gaps.
    if (i < rotations.size())
      for (size_t k = 0; k < rotations[i].size(); ++k)
        rotList.emplace_back("rot_" + std::to_string(k), FromSerializableQuaternion(rotations[i][k]));
    json checkpoint = json::object();
    checkpoint["poses"] = std::move(poses);
    checkpoint["rotes"] = std::move(rotes);
    level.get_ref<json::object_t&>().emplace_back("checkpoint_" + std::to_string(i), std::move(checkpoint));
  }
  return level;
}
