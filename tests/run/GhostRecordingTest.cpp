// The ghost file and the league's ghost record: what is written reads back to the bit,
// and any damage or forgery gives no ghost at all.

#include "run/GhostRecording.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Three segments of 0, 2 and 4 samples, so the file holds an empty segment, a short one and a
// longer one. The z of -0 is there for the sign check in the round trip. Each rotation is a sine
// and cosine pair, so it has unit length.
GhostRecording Sample(const std::string& level = "level_1") {
  GhostRecording g;
  g.levelName = level;
  g.fps = 0.25f;
  for (int s = 0; s < 3; ++s) {
    auto& pos = g.listArr_pos.emplace_back();
    auto& rot = g.listArr_rot.emplace_back();
    for (int j = 0; j < s * 2; ++j) {  // segment 0 is empty, as a checkpoint never passed
      pos.emplace_back(10.5f * s + j, 1.25f - j, -0.0f);
      rot.emplace_back(0, 0, std::sin(0.1f * j), std::cos(0.1f * j));
    }
  }
  return g;
}

// The bytes with the checksum made right again, so only the change itself is judged.
std::string Resealed(std::string bytes) {
  // The old checksum is the last four bytes and must go before the sum is taken. For the case with
  // one byte appended, this cut leaves the first byte of the old checksum behind, and that becomes
  // the extra byte in the body.
  bytes.resize(bytes.size() - 4);
  // The checksum is zlib's CRC-32 of everything before it.
  const uint32_t c =
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
  return bytes;
}

// Copied with memcpy because the offsets need not be multiples of four (fps sits at 19). The
// caller must keep at + 4 within the string; nothing here grows it.
void PutF32At(std::string& bytes, size_t at, float f) { std::memcpy(bytes.data() + at, &f, 4); }
void PutU32At(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

TEST(GhostFile, RoundTripsBitForBit) {
  const GhostRecording g = Sample();
  const std::string bytes = g.Encode();
  std::string why;
  auto back = GhostRecording::Decode(bytes, "level_1", why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->levelName, g.levelName);
  EXPECT_EQ(back->fps, g.fps);
  EXPECT_EQ(back->listArr_pos, g.listArr_pos);
  EXPECT_EQ(back->listArr_rot, g.listArr_rot);
  // Needed beside the comparisons above, since -0 == 0 holds for floats and a lost sign would pass
  // unnoticed.
  EXPECT_TRUE(std::signbit(back->listArr_pos[1][0].z));  // -0 stays -0
  EXPECT_EQ(back->Encode(), bytes);
}

// Each case must give no ghost and a reason. The wording of the reason is not compared, so
// messages can change without touching this test.
TEST(GhostFile, AnyDamageGivesNoGhost) {
  const std::string good = Sample().Encode();
  // Offsets: magic 0, version 4, name length 8, name 12..19, fps 19, segments 23, then
  // segment 0's count at 27, segment 1's count at 31 and its first sample at 35.
  const size_t fps = 19, segments = 23, firstCount = 27, firstSample = 35;
  struct Case {
    const char* what;
    std::string bytes;
    std::string scene = "level_1";
  };
  std::vector<Case> cases;
  // Copies the good file, applies one change and reseals it, so the checksum cannot be what
  // refuses the file.
  auto changed = [&](auto change) {
    std::string b = good;
    change(b);
    return Resealed(b);
  };
  cases.push_back({"magic", changed([](std::string& b) { b[0] = 'X'; })});
  cases.push_back({"version 2", changed([](std::string& b) { PutU32At(b, 4, 2); })});
  // Not resealed, unlike its neighbours: a new checksum would make the flipped bit valid data.
  cases.push_back({"checksum", [&] { std::string b = good; b[firstSample] ^= 1; return b; }()});
  cases.push_back({"segments over cap", changed([&](std::string& b) { PutU32At(b, segments, 257); })});
  cases.push_back({"samples over cap", changed([&](std::string& b) { PutU32At(b, firstCount, 50001); })});
  // Segment 1's count goes from 2 to 3. A reader that believed it would take segment 2's count and
  // the floats after it for a third sample.
  cases.push_back({"count past the end", changed([&](std::string& b) { PutU32At(b, firstCount + 4, 3); })});
  cases.push_back({"a byte more", changed([](std::string& b) { b.push_back('\0'); })});
  cases.push_back({"NaN", changed([&](std::string& b) { PutF32At(b, firstSample, std::nanf("")); })});
  cases.push_back({"infinity", changed([&](std::string& b) {
                     PutF32At(b, firstSample + 4, std::numeric_limits<float>::infinity());
                   })});
  cases.push_back({"beyond 1e6", changed([&](std::string& b) { PutF32At(b, firstSample, 2e6f); })});
  // Floats 3 to 6 of a sample are its rotation, after x, y and z, so bytes 47 to 62 become zero
  // here. A quaternion of length 0 stands for no rotation and cannot be normalised.
  cases.push_back({"flat quaternion", changed([&](std::string& b) {
                     for (int i = 3; i < 7; ++i) PutF32At(b, firstSample + 4 * i, 0);
                   })});
  cases.push_back({"period 0", changed([&](std::string& b) { PutF32At(b, fps, 0); })});
  cases.push_back({"period NaN", changed([&](std::string& b) { PutF32At(b, fps, std::nanf("")); })});
  cases.push_back({"period 6", changed([&](std::string& b) { PutF32At(b, fps, 6); })});
  cases.push_back({"another scene", good, "level_2"});
  // Cuts at 7, 14, 21 and so on end inside the header, the name and the samples alike.
  for (size_t cut = 7; cut < good.size(); cut += 7) cases.push_back({"cut", good.substr(0, cut)});
  for (const Case& c : cases) {
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy the check
    // below.
    std::string why;
    EXPECT_FALSE(GhostRecording::Decode(c.bytes, c.scene, why)) << c.what << " (" << c.bytes.size() << " bytes)";
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(GhostFile, AFailedWriteKeepsTheOldFile) {
  const std::string dir = ::testing::TempDir() + "dustline-ghost-file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/level_1.dat";
  std::string why;
  ASSERT_TRUE(Sample().WriteFile(path, why)) << why;
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // The temporary name is taken by a directory: the new ghost cannot be written.
  std::filesystem::create_directories(path + ".tmp");
  // Differs from the first ghost in one coordinate, 21 turned into 99, so reading the file back
  // shows which of the two it holds.
  GhostRecording other = Sample();
  other.listArr_pos[2][0].x = 99;
  EXPECT_FALSE(other.WriteFile(path, why));
  EXPECT_FALSE(why.empty());
  auto kept = GhostRecording::ReadFile(path, "level_1", why);
  ASSERT_TRUE(kept) << why;
  EXPECT_EQ(kept->listArr_pos, Sample().listArr_pos);
  std::filesystem::remove_all(dir);
}

// The good record is read with room for five checkpoints and then for two; after that, each bad
// record has to be refused as a whole, with no partial ghost.
TEST(GhostLeagueRecord, OnlyAWholeCheckedRecordMakesAGhost) {
  using json = nlohmann::ordered_json;
  const json good = json::parse(R"({
    "checkpoint_0": {"poses": {"pos_0": {"x": 1, "y": 2}, "pos_1": {"x": 3, "y": 2.5, "z": 0.5}},
                     "rotes": {"rot_0": {"w": 1}, "rot_1": {"z": 0.1, "w": 0.99}}},
    "checkpoint_1": {"poses": {}, "rotes": {}},
    "checkpoint_2": {"poses": {"pos_0": {"x": 9}}, "rotes": {"rot_0": {"w": 1}}}
  })");
  std::string why;
  auto ghost = GhostRecording::FromLeagueRecord(good, "level_1", 0.25f, 5, why);
  ASSERT_TRUE(ghost) << why;
  EXPECT_EQ(ghost->levelName, "level_1");
  EXPECT_EQ(ghost->fps, 0.25f);
  ASSERT_EQ(ghost->listArr_pos.size(), 3u);  // min(members, checkpoints)
  EXPECT_EQ(ghost->listArr_pos[0][0], (SerializableVector3{1, 2, 0}));  // a missing component is 0
  EXPECT_EQ(ghost->listArr_rot[0][0], (SerializableQuaternion{0, 0, 0, 1}));
  EXPECT_TRUE(ghost->listArr_pos[1].empty());
  EXPECT_EQ(GhostRecording::FromLeagueRecord(good, "level_1", 0.25f, 2, why)->listArr_pos.size(), 2u);

  // In order: a gap in the numbering, unequal counts, a number too large for a double, text for a
  // number, a rotation of length 0, a trailing letter in a key, a leading zero in a key, and an
  // array where an object belongs, first inside and then at the top.
  const char* bad[] = {
      R"({"checkpoint_0": {"poses": {"pos_0": {}, "pos_2": {}}, "rotes": {"rot_0": {"w": 1}, "rot_1": {"w": 1}}}})",
      R"({"checkpoint_0": {"poses": {"pos_0": {}}, "rotes": {"rot_0": {"w": 1}, "rot_1": {"w": 1}}}})",
      R"({"checkpoint_0": {"poses": {"pos_0": {"x": 1e999}}, "rotes": {"rot_0": {"w": 1}}}})",
      R"({"checkpoint_0": {"poses": {"pos_0": {"x": "far"}}, "rotes": {"rot_0": {"w": 1}}}})",
      R"({"checkpoint_0": {"poses": {"pos_0": {}}, "rotes": {"rot_0": {}}}})",
      R"({"checkpoint_0": {"poses": {"pos_0": {}, "pos_0x": {}}, "rotes": {"rot_0": {"w": 1}, "rot_1": {"w": 1}}}})",
      R"({"checkpoint_0": {"poses": {"pos_1": {}, "pos_01": {}}, "rotes": {"rot_0": {"w": 1}, "rot_1": {"w": 1}}}})",
      R"({"checkpoint_0": [1, 2]})",
      R"([1, 2])",
  };
  for (const char* text : bad) {
    // With exceptions off, text the parser rejects, such as 1e999, comes back as a discarded
    // value, and FromLeagueRecord must refuse that too.
    const json record = json::parse(text, nullptr, false);
    EXPECT_FALSE(GhostRecording::FromLeagueRecord(record, "level_1", 0.25f, 5, why)) << text;
  }
  // A huge count is refused before anything is read.
  json huge = json::object();
  json poses = json::object(), rotes = json::object();
  // The ordered object is a vector underneath, so emplace_back on it appends directly. Inserting
  // by key would search all earlier entries each time, over a billion comparisons for 50001
  // members. Nothing checks for duplicates on this path; the running index keeps the keys unique.
  auto& poseList = poses.get_ref<json::object_t&>();
  auto& rotList = rotes.get_ref<json::object_t&>();
  for (int j = 0; j < 50001; ++j) {
    poseList.emplace_back("pos_" + std::to_string(j), json::object());
    // Every entry is well formed and both lists are equally long, which leaves the count as the
    // only ground for refusal.
    rotList.emplace_back("rot_" + std::to_string(j), json{{"w", 1}});
  }
  huge["checkpoint_0"] = json{{"poses", poses}, {"rotes", rotes}};
  EXPECT_FALSE(GhostRecording::FromLeagueRecord(huge, "level_1", 0.25f, 5, why));
}

}  // namespace
