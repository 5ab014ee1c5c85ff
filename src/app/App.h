#pragma once
// The dustline executable: reads the command line, opens the device storage in
// the data directory, boots the engine on a scene, runs it headless for the
// asked simulated time and prints what happened. main() only calls Main.

#include "app/CommandLine.h"
#include "app/PlayScript.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class HostServices;

// What one headless run did, as printed at its end.
struct RunReport {
  std::string scene;
  size_t objects = 0;        // scene objects alive at the end
  int64_t frames = 0;
  int64_t physicsSteps = 0;
  double seconds = 0;        // simulated seconds
};

class App {
 public:
  // Exit codes: 0 played and saved, 2 bad command line or unknown scene,
  // 3 played, but progress could not be saved (the storage ran in memory or its
  // last save failed).
  static constexpr int kExitOk = 0;
  static constexpr int kExitUsage = 2;
  static constexpr int kExitNotSaved = 3;

  static int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  static int Run(const AppOptions& options, std::ostream& out, std::ostream& err);
  // Boot scene, internet verdict, sign-in, data check, then the "menu" hub.
  static int StartUp(std::ostream& out, std::ostream& err);
  static int RunScene(const AppOptions& options, std::ostream& out, std::ostream& err);
  static int RunLevels(const AppOptions& options, std::ostream& out, std::ostream& err);
  static int RunLocation(const AppOptions& options, std::ostream& out, std::ostream& err);
  // The steps of a play script file (`steps`), or of standard input when none (AppPlay.cpp).
  static int RunPlay(const std::optional<std::vector<PlayStep>>& steps, HostServices& services, std::ostream& out,
                     std::ostream& err);
  // Exit code of a play script whose step failed.
  static constexpr int kExitStepFailed = 1;

  // The device storage's file inside the data directory.
  static constexpr const char* kStorageFile = "storage.db";
  // The game's log, beside it (rotated at 1 MB, two old files kept).
  static constexpr const char* kLogFile = "dustline.log";
  // Sends the game's log to its file; the console keeps the report and what
  // concerns the player, unless --verbose or DUSTLINE_LOG ask for more.
  static void OpenLogFile(const AppOptions& options);
  // The longest simulated start-up (boot to "menu") before giving up.
  static constexpr double kMaxStartSeconds = 30.0;
  // Where the scene files are: data/scenes of the game's content.
  static std::string ScenePath(const std::string& scene);
  // Scene names are plain file names: no separators, no dots leading out.
  static bool IsSceneName(const std::string& scene);
};
