/*
 * Writes lines of several levels and compares what reaches the log file with what reaches stderr.
 * The file filters by the level given to OpenFile and the console by its own, which
 * SetConsoleLevel replaces. Stderr is captured around each group of calls, and the file is closed
 * before the rotated copies are measured.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's log goes to its file, rotated by size with two old files kept; the
// console shows only the lines for the player unless asked for more.
TEST(LogFile, KeepsTheLogInARotatedFileAndTheConsoleForThePlayer) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "dustline-log-file";
  // Rotated files left by an earlier run would satisfy the checks below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "dustline.log").string();
  ASSERT_TRUE(Log::OpenFile(path, LogLevel::Info, 200, 2));

  ::testing::internal::CaptureStderr();
  Log::Error("CheckInternet.instance.irv.status: NetVerified");
  Log::Debug("below the file's level");
  Log::Notice(LogLevel::Warning, "the data directory cannot be written");
  std::string console = ::testing::internal::GetCapturedStderr();
  // The error went to the file alone; Notice is what reaches the player.
  EXPECT_EQ(console, "[warning] the data directory cannot be written\n");
  std::string text = ReadAll(path);
  EXPECT_NE(text.find("[error] CheckInternet.instance.irv.status: NetVerified\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("below the file's level"), std::string::npos) << text;

  Log::SetConsoleLevel(LogLevel::Debug);  // --verbose
  ::testing::internal::CaptureStderr();
  Log::Debug("finish");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[debug] finish\n");
  Log::SetConsoleLevel(std::nullopt);

  ::testing::internal::CaptureStderr();
  // About 1000 bytes of text against a limit of 200 force more rotations than the two kept files
  // can hold.
  for (int i = 0; i < 40; ++i) Log::Info("line {} of a long session", i);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Log::CloseFile();
  EXPECT_TRUE(fs::exists(path + ".1"));
  EXPECT_TRUE(fs::exists(path + ".2"));
  EXPECT_FALSE(fs::exists(path + ".3"));
  // The allowance above 200 leaves room for a line that crosses the limit.
  for (const std::string& file : {path, path + ".1", path + ".2"}) EXPECT_LE(fs::file_size(file), 260u) << file;
  EXPECT_NE(ReadAll(path).find("line 39 of a long session"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
