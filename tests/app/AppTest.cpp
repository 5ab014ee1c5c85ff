#include "app/App.h"
#include "core/SingleProgressString.h"
#include "platform/backend/BackendDatabase.h"
#include "platform/device.h"
#include "platform/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome RunDustline(std::vector<std::string> arguments) {
  std::vector<const char*> argv = {"dustline"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int code = App::Main(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

class AppTest : public ::testing::Test {
 protected:
  void TearDown() override { Device::Reset(); }
};

TEST_F(AppTest, HelpPrintsUsageAndSucceeds) {
  Outcome r = RunDustline({"--help"});
  EXPECT_EQ(r.code, App::kExitOk);
  EXPECT_NE(r.out.find("usage: dustline"), std::string::npos);
  EXPECT_NE(r.out.find("--scene NAME"), std::string::npos);
  EXPECT_TRUE(r.err.empty());
}

TEST_F(AppTest, BadCommandLinesAndMissingScenesExitWithTwoAndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-flag"},
      {"--seconds", "soon"},
      {"--scene", "no_such_scene", "--data", ::testing::TempDir() + "dustline-app-test"},
      {"--scene", "../scenes/empty"},
      {"--scene", "/etc/passwd"},
  };
  for (const auto& args : cases) {
    Outcome r = RunDustline(args);
    EXPECT_EQ(r.code, App::kExitUsage) << args[0] << " " << args.back();
    EXPECT_TRUE(r.out.empty());
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
    EXPECT_EQ(r.err.rfind("dustline: ", 0), 0u) << r.err;
  }
}

// A location id that is not in the catalogue fails before the start (nothing is
// made in the data directory) and names the closest id and its area's ids.
TEST_F(AppTest, AnUnknownLocationFailsAtOnceAndSuggestsTheClosest) {
  const std::string dir = ::testing::TempDir() + "dustline-app-bogus";
  std::filesystem::remove_all(dir);
  struct Case {
    const char* asked;
    const char* suggested;
  };
  for (const Case& c : {Case{"bogus", ""}, Case{"Location_1_99", "did you mean Location_1_9? (Area_1: Location_1_1, "},
                        Case{"location_2_3", "did you mean Location_2_3?"}}) {
    Outcome r = RunDustline({"--location", c.asked, "--data", dir});
    EXPECT_EQ(r.code, App::kExitUsage) << c.asked;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind(std::string("dustline: no location \"") + c.asked + "\"", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.suggested), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(AppTest, SceneNamesArePlainFileNames) {
  for (const char* good : {"boot", "menu", "level_1", "Location 3"}) EXPECT_TRUE(App::IsSceneName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x", "a/b", ".hidden", "a\\b"}) EXPECT_FALSE(App::IsSceneName(bad)) << bad;
}

}  // namespace

namespace {

TEST_F(AppTest, RunsASceneHeadlessAndKeepsTheStorageInTheDataDirectory) {
  std::string dir = ::testing::TempDir() + "dustline-app-run";
  Outcome r = RunDustline({"--scene", "empty", "--seconds", "1", "--data", dir});
  ASSERT_EQ(r.code, App::kExitOk) << r.err;
  EXPECT_NE(r.out.find("scene: empty"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("objects: 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("frames: 60"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("physics steps: 50"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("seconds: 1.00"), std::string::npos) << r.out;
  EXPECT_EQ(DeviceStorage::Current(), nullptr);  // the app's storage is gone with the run
  DeviceStorage reopened(dir + "/" + App::kStorageFile);
  EXPECT_TRUE(reopened.IsPersistent());
}

}  // namespace

namespace {

// The main job with no arguments plays the first level to its end and banks the
// run; a second start on the same data directory finds the banked money.
TEST_F(AppTest, TheDefaultRunBanksItsRewardAcrossStarts) {
  std::string dir = ::testing::TempDir() + "dustline-app-bank";
  std::filesystem::remove_all(dir);
  Outcome first = RunDustline({"--data", dir});
  ASSERT_EQ(first.code, App::kExitOk) << first.err;
  EXPECT_NE(first.out.find("run: level_1"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("ended: Finish!"), std::string::npos) << first.out;

  auto banked = [](const std::string& out) {
    auto at = out.find("banked: ");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 8));
  };
  auto reward = [](const std::string& out) {
    auto at = out.find("money: +");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 8));
  };
  ASSERT_GT(banked(first.out), 0);
  // The second start also reports the wall-clock time of each phase of the job.
  Outcome second = RunDustline({"--data", dir, "--timings"});
  ASSERT_EQ(second.code, App::kExitOk) << second.err;
  EXPECT_EQ(banked(second.out), banked(first.out) + reward(second.out));
  EXPECT_EQ(first.out.find("timings:"), std::string::npos);
  const auto line = second.out.find("timings:");
  ASSERT_NE(line, std::string::npos) << second.out;
  size_t at = line;
  for (const char* phase : {"storage open", "services", "boot to menu", "level load", "drive", "shutdown", "total"}) {
    at = second.out.find(phase, at);
    EXPECT_NE(at, std::string::npos) << phase << " missing or out of order in " << second.out.substr(line);
    if (at == std::string::npos) break;
  }
}

}  // namespace

namespace {

int StoredInt(DeviceStorage& storage, const std::string& key) {
  auto v = storage.Get("progress", key);
  return v ? std::stoi(v->text) : -1;
}

// The last run's save push is answered before the game closes, so the backend
// holds what the device holds and a second device gets the latest progress.
TEST_F(AppTest, TheLastSaveOfASessionReachesTheBackend) {
  std::string dir = ::testing::TempDir() + "dustline-app-push";
  std::filesystem::remove_all(dir);
  Outcome r = RunDustline({"--data", dir, "--runs", "3"});
  ASSERT_EQ(r.code, App::kExitOk) << r.err;
  const auto at = r.out.find("account: ");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string playerId = r.out.substr(at + 9, r.out.find(' ', at + 9) - at - 9);

  DeviceStorage device(dir + "/" + App::kStorageFile);
  BackendDatabase backend(dir + "/backend.sqlite");
  const UserDataMap data = backend.ReadUserData(playerId, {"version", "single"}, false);
  ASSERT_TRUE(data.count("version") && data.count("single")) << playerId;
  EXPECT_EQ(data.at("version").value, std::to_string(StoredInt(device, "SaveVersion")));
  const SingleProgressString single = SingleProgressString::Parse(data.at("single").value);
  EXPECT_EQ(single.Text(SingleProgressString::Money), std::to_string(StoredInt(device, "money")));
  EXPECT_GT(StoredInt(device, "money"), 0);
}

// Without a storage that keeps anything the game still plays, in memory, and
// says so: exit code 3 and a result that tells the progress was not kept.
TEST_F(AppTest, PlayingWithoutAWritableStorageExitsWithThree) {
  const std::string base = ::testing::TempDir() + "dustline-app-unsaved";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  struct Case {
    const char* name;
    std::string data;
  } cases[] = {
      {"--data names a file", base + "/plain-file"},
      {"the storage file is no database", base + "/garbage"},
      {"the storage file is a directory", base + "/folder"},
  };
  std::ofstream(base + "/plain-file") << "not a directory";
  std::filesystem::create_directories(base + "/garbage");
  std::ofstream(base + "/garbage/" + App::kStorageFile) << std::string(4096, 'x');
  std::filesystem::create_directories(base + "/folder/" + App::kStorageFile);
  for (const Case& c : cases) {
    Outcome r = RunDustline({"--scene", "empty", "--seconds", "1", "--data", c.data});
    EXPECT_EQ(r.code, App::kExitNotSaved) << c.name << "\n" << r.err;
    EXPECT_NE(r.out.find("progress: not kept"), std::string::npos) << c.name << "\n" << r.out;
  }
  // The garbage file is left as it was, not overwritten.
  std::ifstream kept(base + "/garbage/" + App::kStorageFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(4096, 'x'));

  // The main job plays its run to the end all the same.
  Outcome run = RunDustline({"--data", base + "/plain-file"});
  EXPECT_EQ(run.code, App::kExitNotSaved) << run.err;
  EXPECT_NE(run.out.find("ended: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("progress: not kept"), std::string::npos) << run.out;

  // A data directory this user cannot write (root writes anywhere: nothing to show then).
  const std::string readOnly = base + "/read-only";
  std::filesystem::create_directories(readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (access(readOnly.c_str(), W_OK) != 0) {
    Outcome ro = RunDustline({"--scene", "empty", "--seconds", "1", "--data", readOnly});
    EXPECT_EQ(ro.code, App::kExitNotSaved) << ro.err;
  }
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// A finished location run prints one block a player reads at a glance; its lines
// are kept in a fixture of patterns (the run's own numbers may move).
TEST_F(AppTest, AFinishedLocationRunPrintsTheResultBlock) {
  std::string dir = ::testing::TempDir() + "dustline-app-block";
  std::filesystem::remove_all(dir);
  Outcome r = RunDustline({"--location", "Location_1_1", "--data", dir});
  ASSERT_EQ(r.code, App::kExitOk) << r.err;
  std::ifstream fixture(std::string(DUSTLINE_TEST_FIXTURES) + "/app/location_result_block.txt");
  ASSERT_TRUE(fixture);
  std::vector<std::string> patterns;
  for (std::string line; std::getline(fixture, line);)
    if (!line.empty() && line[0] != '#') patterns.push_back(line);
  const size_t start = r.out.find("run: ");
  ASSERT_NE(start, std::string::npos) << r.out;
  std::istringstream block(r.out.substr(start));
  std::vector<std::string> lines;
  for (std::string line; std::getline(block, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), patterns.size()) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i];
  // No internal lines, and the money is named once.
  for (const char* internal : {"(in step)", "save version", "reward: ", "(\"finish\")"})
    EXPECT_EQ(r.out.find(internal), std::string::npos) << internal;
  // The game's log went to its file, not to the console.
  EXPECT_TRUE(std::filesystem::exists(dir + "/dustline.log"));
  std::filesystem::remove_all(dir);
}

TEST_F(AppTest, TheSecondRunRacesTheGhostOfTheFirst) {
  // A level run is never rated, so its ghost is the file of the last finish (a location
  // run online is rated and races the league rival's ghost instead).
  std::string dir = ::testing::TempDir() + "dustline-app-ghost";
  std::filesystem::remove_all(dir);
  Outcome r = RunDustline({"--data", dir, "--runs", "2"});
  ASSERT_EQ(r.code, App::kExitOk) << r.err;
  const auto second = r.out.find("run 2 of 2");
  ASSERT_NE(second, std::string::npos) << r.out;
  const std::string first = r.out.substr(0, second), next = r.out.substr(second);
  EXPECT_NE(first.find("ghost: none"), std::string::npos) << first;
  EXPECT_TRUE(std::filesystem::exists(dir + "/level_1.dat"));
  // Four checkpoints (the death zone owns no segment), every one with samples.
  EXPECT_NE(next.find("ghost: level_1, 4 segments, "), std::string::npos) << next;
  EXPECT_NE(next.find("at the finish: ghost x "), std::string::npos) << next;
}

}  // namespace
