// The league replay document: its exact text, its stored form, the checks on another
// player's file, and the saving road after a rated run.

#include "multiplayer/LeagueController.h"
#include "multiplayer/LeagueReplayDocument.h"
#include "platform/codec.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using json = nlohmann::ordered_json;

TEST(LeagueReplayDocument, TextHasNoBlanksKeysInOrderSevenDigitsAndNoZeros) {
  // Numbers carry at most seven significant digits, so 1234567.8 becomes 1234568. The exponent
  // form takes over at 1E+07 and at 1E-05, while 0.0001 is still written plainly.
  struct Case {
    float value;
    const char* text;
  } numbers[] = {{0.1f, "0.1"},   {1e-5f, "1E-05"}, {0.0001f, "0.0001"}, {1234567.8f, "1234568"},
                 {1e7f, "1E+07"}, {-3.0f, "-3"},    {12.5f, "12.5"},     {-0.000123f, "-0.000123"}};
  for (const Case& c : numbers) {
    json doc = json::object();
    doc["v"] = c.value;
    EXPECT_EQ(LeagueReplayDocument::Text(doc), std::string("{\"v\":") + c.text + "}") << c.value;
  }
  // The second segment has no samples but must still appear as checkpoint_1 with empty objects.
  // The -0.0 in the second position counts as zero and is left out like the others.
  const json level = LeagueReplayDocument::ConvertReplayLevelToJSONSerializable(
      {{{12.5f, 3.25f, 0}, {0, 0, -0.0f}}, {}}, {{{0, 0, 0, 1}, {0.5f, 0, 0, 0.5f}}, {}});
  json doc = json::object();
  doc["lev\"el_1"] = level;
  // A rotation writes w before x, and a position at the origin becomes an empty object that keeps
  // its pos_1 key, so positions and rotations still pair up by number.
  EXPECT_EQ(LeagueReplayDocument::Text(doc),
            R"({"lev\"el_1":{"checkpoint_0":{"poses":{"pos_0":{"x":12.5,"y":3.25},"pos_1":{}},)"
            R"("rotes":{"rot_0":{"w":1},"rot_1":{"w":0.5,"x":0.5}}},"checkpoint_1":{"poses":{},"rotes":{}}}})");
}

// Builds a valid level whose samples all differ: sample j of segment i stands at x = 10 * i + j,
// so segment 2, sample 3 is at 23. The constant w of 1 keeps every rotation nonzero, which Decode
// requires.
json Level(int segments, int samples) {
  std::vector<std::vector<SerializableVector3>> pos(segments);
  std::vector<std::vector<SerializableQuaternion>> rot(segments);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < samples; ++j) {
      pos[i].emplace_back(10.0f * i + j, 1.5f, 0);
      rot[i].emplace_back(0, 0, 0.1f * j, 1);
    }
  return LeagueReplayDocument::ConvertReplayLevelToJSONSerializable(pos, rot);
}

TEST(LeagueReplayDocument, StoredFormRoundTripsAndBadLevelsAreDropped) {
  json doc = json::object();
  doc["Location_1_1"] = Level(3, 4);
  doc["Location_1_2"] = Level(1, 2);
  const std::string encoded = LeagueReplayDocument::Encode(doc);
  // The stored form is nothing but the compressed text in Base64. The second argument caps the
  // unpacked size at 1 MiB.
  EXPECT_EQ(Codec::DecompressFromBase64(encoded, 1 << 20), LeagueReplayDocument::Text(doc));
  auto back = LeagueReplayDocument::Decode(encoded);
  ASSERT_TRUE(back);
  // Comparing the texts also checks the order of levels and members, not just their values.
  EXPECT_EQ(LeagueReplayDocument::Text(*back), LeagueReplayDocument::Text(doc));

  // One good level beside each kind of bad one: only the good one is kept.
  const char* bad[] = {
      R"({"checkpoint_1": {"poses": {}, "rotes": {}}})",                                   // numbering gap
      R"({"checkpoint_0": {"poses": {}, "rotes": {}, "extra": 1}})",                       // a stray member
      R"({"checkpoint_0": {"poses": {"pos_0": {"x": 1}}, "rotes": {}}})",                  // unequal counts
      R"({"checkpoint_0": {"poses": {"pos_0": {"x": "1"}}, "rotes": {"rot_0": {"w": 1}}}})",  // not a number
      R"({"checkpoint_0": {"poses": {"pos_0": {"x": 2e6}}, "rotes": {"rot_0": {"w": 1}}}})",  // too far
      R"({"checkpoint_0": {"poses": {"pos_0": {}}, "rotes": {"rot_0": {}}}})",              // no rotation
      R"([1])",
  };
  for (const char* level : bad) {
    json mixed = json::object();
    mixed["Location_1_1"] = Level(1, 2);
    // The level is parsed and encoded again, so it reaches Decode as well-formed JSON and can only
    // be dropped for its content.
    mixed["Location_9_9"] = json::parse(level);
    LogCapture log;
    auto read = LeagueReplayDocument::Decode(LeagueReplayDocument::Encode(mixed));
    ASSERT_TRUE(read) << level;
    EXPECT_TRUE(read->contains("Location_1_1")) << level;
    EXPECT_FALSE(read->contains("Location_9_9")) << level;
    // The dropped level is named in the log, so a shrunken document can be explained.
    EXPECT_TRUE(log.Contains("Location_9_9")) << level;
  }
  json badName = json::object();
  // The level itself is valid and is refused for its name alone. Decode still succeeds and returns
  // an empty document, unlike the inputs below, which give no document.
  badName["../etc"] = Level(1, 2);
  EXPECT_TRUE(LeagueReplayDocument::Decode(LeagueReplayDocument::Encode(badName))->empty());

  // Not a document at all.
  const std::string deep = std::string(9, '[') + std::string(9, ']');
  // In turn: text that is not Base64, JSON that breaks off, nine nested arrays, an array at the
  // root where an object is expected, and a text four characters over the size limit.
  for (const std::string& text : {std::string("not base64!"), Codec::CompressToBase64("{\"a\":"),
                                  Codec::CompressToBase64(deep), Codec::CompressToBase64("[1,2]"),
                                  std::string(LeagueReplayDocument::kMaxBase64Bytes + 4, 'A')})
    EXPECT_FALSE(LeagueReplayDocument::Decode(text)) << text.substr(0, 40);
}

TEST(LeagueReplayDocument, SavingPutsTheLevelLastAndUploadsTheStoredForm) {
  LeagueController league;
  std::vector<std::string> uploads;
  league.uploadReplays = [&](const std::string& file) { uploads.push_back(file); };
  league.SaveReplayLevel("Location_1_1", 0.25f, {{{1, 2, 0}}}, {{{0, 0, 0, 1}}});
  league.SaveReplayLevel("Location_1_2", 0.25f, {{{3, 4, 0}}}, {{{0, 0, 0, 1}}});
  // Saves the first level a second time with two segments instead of one, so the segment count
  // below tells the new recording from the old.
  league.SaveReplayLevel("Location_1_1", 0.25f, {{{5, 6, 0}}, {}}, {{{0, 0, 0, 1}}, {}});
  ASSERT_EQ(uploads.size(), 3u);
  // Every upload carries the whole document, so the last one alone must hold both levels.
  auto doc = LeagueReplayDocument::Decode(uploads.back());
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->size(), 2u);
  EXPECT_EQ(doc->begin().key(), "Location_1_2");  // the level saved again comes last
  EXPECT_EQ((*doc)["Location_1_1"].size(), 2u);
  EXPECT_EQ((*doc)["Location_1_1"]["checkpoint_0"]["poses"]["pos_0"], (json{{"x", 5}, {"y", 6}}));

  // Unpaired or non-finite samples save nothing.
  LogCapture log;
  // Three ways to be unusable: two positions against one rotation, a NaN coordinate, and a
  // position segment with no rotation segment. Each must leave both the document and the upload
  // count of 3 as they were.
  league.SaveReplayLevel("Location_1_3", 0.25f, {{{1, 2, 0}, {2, 2, 0}}}, {{{0, 0, 0, 1}}});
  league.SaveReplayLevel("Location_1_3", 0.25f, {{{NAN, 2, 0}}}, {{{0, 0, 0, 1}}});
  league.SaveReplayLevel("Location_1_3", 0.25f, {{{1, 2, 0}}}, {});
  EXPECT_EQ(uploads.size(), 3u);
  EXPECT_FALSE(league.replaysFileDataMy.contains("Location_1_3"));
  EXPECT_TRUE(log.Contains("nothing saved", LogLevel::Error));
}

}  // namespace
