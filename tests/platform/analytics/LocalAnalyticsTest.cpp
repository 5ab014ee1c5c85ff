// The local analytics record: one JSON line per event, a bounded file with
// one older copy, and failures that stay inside the record.

#include "platform/analytics/LocalAnalytics.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Sends events to the local record in a temporary folder and reads the files back. Record may
// return before the line is on disk, so WaitIdle has to come before a look at the files. The
// folder is new for each test, which lets the tests count the files in it.
struct LocalAnalyticsTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("dustline-analytics-" + std::to_string(std::random_device{}()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // A broken line becomes a discarded value and keeps its place, so the number of entries still
    // equals the number of lines. A missing file gives an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }
};

TEST_F(LocalAnalyticsTest, EachEventIsOneVersionedLineWithTimeNameAndParameters) {
  LocalAnalyticsConfig config;
  config.dataDirectory = dir.string();
  // A fixed time lets the whole line be compared at once, so an extra or missing field would fail
  // as well.
  config.clock = [] { return int64_t(1'700'000'123); };
  LocalAnalytics record(config);
  record.Record("Coins", {{"Value", 5}, {"Gained", "shop_small"}});
  record.Record("Car", nlohmann::json::array());  // not an object: the parameters are empty
  record.WaitIdle();
  const auto lines = Lines(dir / LocalAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"v", 1}, {"time", 1'700'000'123}, {"event", "Coins"},
                                      {"params", {{"Value", 5}, {"Gained", "shop_small"}}}}));
  EXPECT_EQ(lines[1]["params"], nlohmann::json::object());
}

TEST_F(LocalAnalyticsTest, AFullFileMovesAsideAndOnlyOneOlderFileIsKept) {
  LocalAnalyticsConfig config;
  config.dataDirectory = dir.string();
  // At more than 60 bytes a line, 200 events make over 12,000 bytes, several times this limit. The
  // file therefore moves aside more than once, and an older copy has to be replaced.
  config.maxBytes = 2048;
  LocalAnalytics record(config);
  for (int i = 0; i < 200; ++i) record.Record("Location", {{"Number", "003"}, {"Status", "start"}, {"i", i}});
  record.WaitIdle();
  EXPECT_LE(std::filesystem::file_size(dir / LocalAnalytics::kFileName), 2048u);
  EXPECT_LE(std::filesystem::file_size(dir / LocalAnalytics::kOlderFileName), 2048u);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2u);
  // The newest line is the last one of the current file.
  EXPECT_EQ(Lines(dir / LocalAnalytics::kFileName).back()["params"]["i"], 199);
}

TEST_F(LocalAnalyticsTest, AnUnwritableRecordLogsOnceAndTheCallerGoesOn) {
  // With a plain file in the place of a folder, the path below it cannot be created on any system.
  std::ofstream(dir / "plain") << "a file, not a folder";
  LocalAnalyticsConfig config;
  config.file = (dir / "plain" / LocalAnalytics::kFileName).string();
  LogCapture log;
  {
    // The inner block destroys the record before the log is counted, so messages from its closing
    // are included. Five events fail, yet one error is expected.
    LocalAnalytics record(config);
    for (int i = 0; i < 5; ++i) record.Record("Coins", {{"Value", i}});
    record.WaitIdle();
  }
  size_t errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
  EXPECT_EQ(errors, 1u);

  // Switched off, or without a data directory: nothing is written anywhere.
  config.file = (dir / "off.jsonl").string();
  config.enabled = false;
  LocalAnalytics off(config);
  off.Record("Coins", {{"Value", 1}});
  off.WaitIdle();
  EXPECT_FALSE(std::filesystem::exists(dir / "off.jsonl"));
}

}  // namespace
