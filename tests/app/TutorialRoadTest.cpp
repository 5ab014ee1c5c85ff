// The main job on a new player's data directory: the first start plays the
// tutorial's first level and banks its money, the second start's Location_1_2
// teaches the second lesson on the way to the finish, and the third start shows
// no tutorial at all.

#include "app/App.h"
#include "platform/device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string RunDustline(std::vector<std::string> arguments) {
  std::vector<const char*> argv = {"dustline"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  std::ostringstream out, err;
  EXPECT_EQ(App::Main(static_cast<int>(argv.size()), argv.data(), out, err), App::kExitOk) << err.str();
  return out.str();
}

TEST(TutorialRoad, ANewPlayerLearnsBothLessonsOnceEach) {
  const std::string dir = ::testing::TempDir() + "dustline-tutorial-road";
  std::filesystem::remove_all(dir);
  const std::string first = RunDustline({"--data", dir});
  EXPECT_NE(first.find("tutorial: level_1 done, +1500 money"), std::string::npos) << first;
  EXPECT_NE(first.find("banked: "), std::string::npos) << first;
  const std::string second = RunDustline({"--data", dir, "--location", "Location_1_2"});
  EXPECT_NE(second.find("tutorial: level_2 done"), std::string::npos) << second;
  EXPECT_NE(second.find("ended: Finish!"), std::string::npos) << second;
  const std::string third = RunDustline({"--data", dir});
  EXPECT_EQ(third.find("tutorial"), std::string::npos) << third;
  Device::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
