/*
 * Turns a recorded drive into a checksummed binary file and back, and also builds one from a
 * rival's JSON record. WriteFile encodes and swaps the file in through a temporary one; ReadFile
 * checks the size and hands the bytes to Decode. The layout is magic, version, name length and
 * name, sample period, segment count, then for each segment a sample count and its samples, and
 * last a CRC-32 of everything before it. Both Decode and FromLeagueRecord return nullopt with a
 * reason in why, and keep the position and rotation lists equally long.
 */
#include "run/GhostRecording.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr char kMagic[4] = {'D', 'L', 'G', 'H'};
// Three position floats and four rotation floats make 28 bytes a sample.
constexpr size_t kSampleBytes = 7 * 4;

void PutU32(std::string& out, uint32_t v) {
  // Low byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutF32(std::string& out, float f) {
  uint32_t v = 0;
  std::memcpy(&v, &f, 4);
  PutU32(out, v);
}

uint32_t Crc(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Bounds-checked little-endian reads over the file's bytes.
class Reader {
 public:
  explicit Reader(std::string_view b) : bytes(b) {}
  bool U32(uint32_t& v) {
    // A read moves at only after this check, so at stays within the size and the unsigned
    // subtraction cannot wrap.
    if (bytes.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
  }
  bool F32(float& f) {
    uint32_t v = 0;
    if (!U32(v)) return false;
    std::memcpy(&f, &v, 4);
    return true;
  }
  bool Text(size_t n, std::string& s) {
    if (bytes.size() - at < n) return false;
    s.assign(bytes.substr(at, n));
    at += n;
    return true;
  }
  size_t Left() const { return bytes.size() - at; }

 private:
  std::string_view bytes;
  size_t at = 0;
};

bool CoordinateOk(float v) { return std::isfinite(v) && std::fabs(v) <= GhostRecording::kMaxCoordinate; }

// Refuses only what cannot be a rotation and does not normalise. The limit of 2 keeps the sum of
// squares at 16 or less; (0, 0, 0, 1) has length 1 and passes, all zeros fail.
bool RotationOk(const SerializableQuaternion& q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  if (std::fabs(q.x) > 2 || std::fabs(q.y) > 2 || std::fabs(q.z) > 2 || std::fabs(q.w) > 2) return false;
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) >= 1e-3f;
}

// The largest file the caps allow.
constexpr size_t kMaxFileBytes = 4 + 4 + 4 + GhostRecording::kMaxName + 4 + 4 + 4 * GhostRecording::kMaxSegments +
                                 kSampleBytes * GhostRecording::kMaxSamples + 4;

}  // namespace

size_t GhostRecording::SampleCount() const {
  size_t n = 0;
  for (const auto& s : listArr_pos) n += s.size();
  return n;
}

std::string GhostRecording::Encode() const {
  std::string out(kMagic, 4);
  PutU32(out, kVersion);
  const std::string name = levelName.substr(0, kMaxName);
  PutU32(out, static_cast<uint32_t>(name.size()));
  out += name;
  PutF32(out, fps);
  // The shorter list decides, so each written position has its rotation and neither list is read
  // past its end.
  const size_t segments = std::min<size_t>(std::min(listArr_pos.size(), listArr_rot.size()), kMaxSegments);
  PutU32(out, static_cast<uint32_t>(segments));
  size_t total = 0;
  for (size_t i = 0; i < segments; ++i) {
    size_t n = std::min<size_t>(std::min(listArr_pos[i].size(), listArr_rot[i].size()), kMaxSegmentSamples);
    // total never exceeds kMaxSamples, so this cannot wrap. Once the cap is reached, later
    // segments are written with a count of 0.
    n = std::min(n, kMaxSamples - total);
    total += n;
    PutU32(out, static_cast<uint32_t>(n));
    for (size_t j = 0; j < n; ++j) {
      const auto& p = listArr_pos[i][j];
      const auto& q = listArr_rot[i][j];
      for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) PutF32(out, f);
    }
  }
  // The checksum is computed before PutU32 appends to out, so it does not cover itself.
  PutU32(out, Crc(out));
  return out;
}

std::optional<GhostRecording> GhostRecording::Decode(std::string_view bytes, const std::string& expectedLevel,
                                                     std::string& why) {
  if (bytes.size() > kMaxFileBytes) {
    why = "larger than any ghost can be";
    return std::nullopt;
  }
  // Eight bytes hold the magic and the checksum; with fewer, the size subtractions below would
  // wrap.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    why = "not a ghost file";
    return std::nullopt;
  }
  uint32_t storedCrc = 0;
  Reader tail(bytes.substr(bytes.size() - 4));
  tail.U32(storedCrc);
  // Settled before the fields are parsed, so damage is reported as damage and not as a bad name or
  // count.
  if (Crc(bytes.substr(0, bytes.size() - 4)) != storedCrc) {
    why = "checksum does not match";
    return std::nullopt;
  }
  // Only the body between magic and checksum: 92 bytes of a 100-byte file.
  Reader r(bytes.substr(4, bytes.size() - 8));
  uint32_t version = 0, nameLength = 0, segments = 0;
  GhostRecording g;
  if (!r.U32(version) || version != kVersion) {
    why = "unknown version";
    return std::nullopt;
  }
  // The length is tested before Text runs, so an oversized name is never copied.
  if (!r.U32(nameLength) || nameLength > kMaxName || !r.Text(nameLength, g.levelName)) {
    why = "bad level name";
    return std::nullopt;
  }
  if (g.levelName != expectedLevel) {
    why = "recorded on another scene";
    return std::nullopt;
  }
  // fps holds the sample period, not a rate. The finite test also turns away NaN.
  if (!r.F32(g.fps) || !std::isfinite(g.fps) || !(g.fps > 0) || g.fps > 5) {
    why = "bad sample period";
    return std::nullopt;
  }
  if (!r.U32(segments) || segments > kMaxSegments) {
    why = "too many segments";
    return std::nullopt;
  }
  size_t total = 0;
  for (uint32_t i = 0; i < segments; ++i) {
    uint32_t n = 0;
    // Dividing the bytes left tells how many samples fit: 60 bytes hold 2, so a count of 3 is
    // refused. This bounds the reserves below and means the F32 calls cannot run short, which is
    // why their results are not looked at.
    if (!r.U32(n) || n > kMaxSegmentSamples || total + n > kMaxSamples || r.Left() / kSampleBytes < n) {
      why = "bad sample count";
      return std::nullopt;
    }
    total += n;
    auto& pos = g.listArr_pos.emplace_back();
    auto& rot = g.listArr_rot.emplace_back();
    pos.reserve(n);
    rot.reserve(n);
    for (uint32_t j = 0; j < n; ++j) {
      SerializableVector3 p;
      SerializableQuaternion q;
      r.F32(p.x), r.F32(p.y), r.F32(p.z), r.F32(q.x), r.F32(q.y), r.F32(q.z), r.F32(q.w);
      if (!CoordinateOk(p.x) || !CoordinateOk(p.y) || !CoordinateOk(p.z) || !RotationOk(q)) {
        why = "a sample is not a pose";
        return std::nullopt;
      }
      pos.push_back(p);
      rot.push_back(q);
    }
  }
  if (r.Left() != 0) {
    why = "bytes after the last segment";
    return std::nullopt;
  }
  return g;
}

bool GhostRecording::WriteFile(const std::string& path, std::string& why) const {
  const std::string bytes = Encode();
  // Written beside the target and renamed over it, so a failed write leaves the old file whole.
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::string("cannot create ") + temp + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    // write may take only part of the data, so done moves on by what was taken; a call interrupted
    // by a signal is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that after a power loss the final name does not stand for data
  // that never reached the disk.
  if (ok && ::fsync(fd) != 0) ok = false;
  // The message is built here, before close can overwrite errno.
  if (ok) why.clear();
  else why = std::string("cannot write ") + temp + ": " + std::strerror(errno);
  // Closed on failure too, but a close error is reported only when nothing failed earlier.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = std::string("cannot close ") + temp;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = std::string("cannot replace ") + path + ": " + std::strerror(errno);
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

std::optional<GhostRecording> GhostRecording::ReadFile(const std::string& path, const std::string& expectedLevel,
                                                       std::string& why) {
  // Opened at its end so that tellg gives the size, which is checked before the buffer is
  // allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    why = "no file";
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxFileBytes) {
    why = "larger than any ghost can be";
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) {
    why = "cannot read the file";
    return std::nullopt;
  }
  return Decode(bytes, expectedLevel, why);
}

namespace {

// A number member of a vector; missing reads 0 (the writer drops zeros), anything else fails.
bool Component(const nlohmann::ordered_json& v, const char* name, float& out) {
  out = 0;
  auto it = v.find(name);
  if (it == v.end()) return true;
  if (!it->is_number()) return false;
  // The range is tested on the double, because casting a value beyond float's range is undefined.
  const double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > GhostRecording::kMaxCoordinate) return false;
  out = static_cast<float>(d);
  return true;
}

// The members "<prefix>0" .. "<prefix>n-1" of `list` in index order, found in one walk (a
// peer's document may hold thousands); false when one is missing or another member is there.
bool Numbered(const nlohmann::ordered_json& list, const std::string& prefix,
              std::vector<const nlohmann::ordered_json*>& out) {
  // One slot per member: n members with distinct indices below n must fill every slot, so no
  // separate search for gaps is needed. With only pos_0 and pos_2 there are two slots, and index 2
  // fails.
  out.assign(list.size(), nullptr);
  for (auto it = list.begin(); it != list.end(); ++it) {
    const std::string& key = it.key();
    // At most six digits may follow the prefix, which keeps index below 1000000.
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 6 || key.compare(0, prefix.size(), prefix) != 0)
      return false;
    size_t index = 0;
    for (size_t i = prefix.size(); i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return false;
      index = index * 10 + static_cast<size_t>(key[i] - '0');
    }
    // The length test refuses leading zeros: pos_01 reads as index 1, which prints as one digit
    // against the key's two.
    if (index >= out.size() || out[index] != nullptr || std::to_string(index).size() != key.size() - prefix.size())
      return false;
    out[index] = &*it;
  }
  return true;
}

}  // namespace

std::optional<GhostRecording> GhostRecording::FromLeagueRecord(const nlohmann::ordered_json& level,
                                                               const std::string& levelName, float samplePeriod,
                                                               size_t segments, std::string& why) {
  if (!level.is_object()) {
    why = "the rival's record is not an object";
    return std::nullopt;
  }
  GhostRecording g;
  g.levelName = levelName;
  g.fps = samplePeriod;
  const size_t count = std::min({level.size(), segments, static_cast<size_t>(kMaxSegments)});
  size_t total = 0;
  for (size_t i = 0; i < count; ++i) {
    // Both lists get their entry before the lookup, so a missing checkpoint stays as an empty
    // segment and later ones keep their index.
    auto& pos = g.listArr_pos.emplace_back();
    auto& rot = g.listArr_rot.emplace_back();
    auto seg = level.find("checkpoint_" + std::to_string(i));
    if (seg == level.end()) continue;  // a segment never recorded
    if (!seg->is_object()) {
      why = "checkpoint_" + std::to_string(i) + " is not an object";
      return std::nullopt;
    }
    static const nlohmann::ordered_json kNone = nlohmann::ordered_json::object();
    auto posesIt = seg->find("poses");
    auto rotesIt = seg->find("rotes");
    // An absent member counts as an empty object: a checkpoint with neither gives an empty
    // segment, one with poses alone fails on the sizes.
    const nlohmann::ordered_json& poses = posesIt == seg->end() ? kNone : *posesIt;
    const nlohmann::ordered_json& rotes = rotesIt == seg->end() ? kNone : *rotesIt;
    if (!poses.is_object() || !rotes.is_object() || poses.size() != rotes.size()) {
      why = "checkpoint_" + std::to_string(i) + " has unequal poses and rotations";
      return std::nullopt;
    }
    // Checked before Numbered allocates a slot for each sample.
    if (poses.size() > kMaxSegmentSamples || total + poses.size() > kMaxSamples) {
      why = "checkpoint_" + std::to_string(i) + " has too many samples";
      return std::nullopt;
    }
    total += poses.size();
    std::vector<const nlohmann::ordered_json*> ps, qs;
    if (!Numbered(poses, "pos_", ps) || !Numbered(rotes, "rot_", qs)) {
      why = "checkpoint_" + std::to_string(i) + " has a gap or a stray member in its samples";
      return std::nullopt;
    }
    for (size_t j = 0; j < ps.size(); ++j) {
      const nlohmann::ordered_json* p = ps[j];
      const nlohmann::ordered_json* q = qs[j];
      SerializableVector3 v;
      SerializableQuaternion r;
      // RotationOk comes last because it needs all four members. An empty position object reads as
      // the origin and passes, while an empty rotation reads as zeros and is refused.
      if (!p->is_object() || !q->is_object() ||
          !Component(*p, "x", v.x) || !Component(*p, "y", v.y) || !Component(*p, "z", v.z) ||
          !Component(*q, "x", r.x) || !Component(*q, "y", r.y) || !Component(*q, "z", r.z) ||
          !Component(*q, "w", r.w) || !RotationOk(r)) {
        why = "checkpoint_" + std::to_string(i) + " sample " + std::to_string(j) + " is missing or not a pose";
        return std::nullopt;
      }
      pos.push_back(v);
      rot.push_back(r);
    }
  }
  return g;
}
