#include "app/App.h"

#include "career/TutorialController.h"
#include "core/Loading.h"
#include "core/stores/SettingsStore.h"
#include "app/HeadlessRun.h"
#include "app/LocationChoice.h"
#include "app/JobTimings.h"
#include "app/RunJob.h"
#include "career/LocationRunJob.h"
#include "multiplayer/LeagueController.h"
#include "online/PlayfabController.h"
#include "online/StartupJob.h"
#include "platform/backend.h"
#include "platform/host_config.h"
#include "platform/engine.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "rooms/RoomsServer.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <ostream>
#include <sstream>

#ifndef DUSTLINE_DATA_DIR
#define DUSTLINE_DATA_DIR "data"
#endif

namespace {
// The phases of the job now running (App::Run owns it).
JobTimings* jobTimings = nullptr;

void AddRunTimings(const RunJobReport& report) {
  if (!jobTimings) return;
  jobTimings->Add("level load", report.loadWallSeconds);
  jobTimings->Add("drive", report.driveWallSeconds);
}
}  // namespace

std::string App::ScenePath(const std::string& scene) {
  return (std::filesystem::path(DUSTLINE_DATA_DIR) / "scenes" / (scene + ".json")).string();
}

bool App::IsSceneName(const std::string& scene) {
  if (scene.empty() || scene.front() == '.') return false;
  return scene.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

int App::Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine::Result parsed = CommandLine::Parse(argc, argv);
  if (!parsed.Ok()) {
    err << "dustline: " << parsed.error << " (see --help)\n";
    return kExitUsage;
  }
  if (parsed.options.help) {
    out << CommandLine::Usage();
    return kExitOk;
  }
  return Run(parsed.options, out, err);
}

int App::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // The scene a mode starts on must be there before anything is opened.
  std::string firstScene = options.mode == AppOptions::Mode::Scene ? options.scene : options.level;
  if ((options.mode == AppOptions::Mode::Level || options.mode == AppOptions::Mode::Scene) &&
      (!IsSceneName(firstScene) || !std::filesystem::is_regular_file(ScenePath(firstScene), ec))) {
    err << "dustline: no scene \"" << firstScene << "\" in " << DUSTLINE_DATA_DIR << "/scenes\n";
    return kExitUsage;
  }
  // A location must be in the catalogue before anything signs in.
  if (options.mode == AppOptions::Mode::Location) {
    if (auto error = LocationChoice::Check(options.location)) {
      err << "dustline: " << *error << "\n";
      return kExitUsage;
    }
  }

  // A play script is read whole before anything runs: a bad one changes nothing.
  std::optional<std::vector<PlayStep>> steps;
  if (options.mode == AppOptions::Mode::Play && options.playScript != "-") {
    std::string error;
    steps = PlayScript::Load(options.playScript, error);
    if (!steps) {
      err << "dustline: " << error << "\n";
      return kExitUsage;
    }
  }

  JobTimings timings;
  jobTimings = &timings;
  // The device storage lives in the data directory; when that cannot be made the
  // game still runs, on a storage kept in memory.
  if (!options.dataDirectory.empty()) Device::SetDataDirectory(options.dataDirectory);
  std::string storagePath = ":memory:";
  if (Device::EnsureDataDirectory()) {
    if (auto path = Device::DataFilePath(kStorageFile)) storagePath = *path;
    OpenLogFile(options);
  } else {
    Log::Notice(LogLevel::Warning, "dustline: running without a data directory; nothing is kept");
  }
  auto storage = std::make_unique<DeviceStorage>(storagePath);
  DeviceStorage::SetCurrent(storage.get());
  timings.End("storage open");
  // A play script plays a player who has been through the first-run tutorial,
  // unless it says "# new player" or its own storage already holds a tutorial flag.
  if (options.mode == AppOptions::Mode::Play && !PlayScript::IsNewPlayer(options.playScript)) {
    const std::string first = Loading::TutorialKey("level_1"), second = Loading::TutorialKey("level_2");
    if (!SettingsStore::HasKey(first) && !SettingsStore::HasKey(second)) {
      SettingsStore::SetInt(first, 1);
      SettingsStore::SetInt(second, 1);
      SettingsStore::Save();
    }
  }
  // A given start time holds the device clock (and so the world clock's first
  // answer) there before boot; from then on each frame moves it on.
  // A play script holds it too, so it repeats: at its leading `clock set`, else now.
  const bool fixedClock = options.clockUnixSeconds.has_value() || options.mode == AppOptions::Mode::Play;
  if (options.clockUnixSeconds) {
    DeviceClock::SetFixed(*options.clockUnixSeconds);
    DeviceClock::SetUtcOffset(options.clockUtcOffsetSeconds);
  } else if (options.mode == AppOptions::Mode::Play) {
    PlayScript::FixClocks(steps);
  }
  if (fixedClock) Engine::SetDeviceClockFollowsFrames(true);

  int code = kExitOk;
  if (options.mode == AppOptions::Mode::Scene) {
    code = RunScene(options, out, err);
  } else {
    // A world of its own first: shutting the engine down drops queued service answers.
    Engine::Shutdown();
    for (const auto& hook : options.worldStartHooks) hook();
    // A world starts on a fixed seed so tests repeat; a player's game does not:
    // every new player would otherwise draw the same name and the same crates.
    // --seed repeats a run exactly; a play script plays on one seed of its own
    // unless given one, so it repeats too.
    const uint32_t playSeed = PlayScript::kSeed;
    Random::InitState(options.seed                             ? *options.seed
                      : options.mode == AppOptions::Mode::Play ? playSeed
                                                               : std::random_device{}());
    // The online stand-ins keep their data (the backend's accounts) in the same
    // data directory, so a second start signs in to the same account.
    HostServices services = HostServices::InstallFromDataDirectory(Device::DataDirectory());
    // With no relay named, the first race connection starts one in this process.
    if (services.rooms && services.rooms->Config().host.empty()) services.rooms->SetRelayStarter(StartLocalRelay);
    timings.End("services");
    // A play script prints only what its steps show (the start-up report names
    // a new account, which differs from run to run); the report goes to the log.
    std::ostringstream startReport;
    code = StartUp(options.mode == AppOptions::Mode::Play ? startReport : out, err);
    if (!startReport.str().empty()) Log::Info("dustline: {}", startReport.str());
    timings.End("boot to menu");
    if (code == kExitOk) {
      if (options.mode == AppOptions::Mode::Play) {
        code = RunPlay(steps, services, out, err);
      } else {
        // A new player's start hands over to the first-run tutorial: it is played first.
        if (std::optional<std::string> tutorial = RunJob::DriveTutorial(options.maxRunSeconds)) out << *tutorial << "\n";
        code = options.mode == AppOptions::Mode::Level ? RunLevels(options, out, err) : RunLocation(options, out, err);
      }
    }
    timings.Begin();
    // The world's queue of service answers goes with it: the last save push of
    // the session must be answered first, or the backend keeps an older save.
    PlayfabController::WaitForPendingPushes(PlayfabController::kQuitWaitSeconds);
    Engine::Shutdown();
    HostServices::UninstallAll();
    services = {};  // the rooms client says goodbye before its relay stops
    StopLocalRelay();
  }

  if (fixedClock) {
    Engine::SetDeviceClockFollowsFrames(false);
    DeviceClock::UseSystem();
    DeviceClock::SetUtcOffset(std::nullopt);
  }
  const bool saved = storage->Save();
  if (!saved) Log::Error("dustline: the last save did not reach the disk");
  if (code == kExitOk && (!saved || !storage->IsPersistent())) {
    out << fmt::format("progress: not kept ({})\n", storage->IsPersistent() ? "the last save did not reach the disk"
                                                                          : "the data directory cannot be written");
    code = kExitNotSaved;
  }
  DeviceStorage::SetCurrent(nullptr);
  storage.reset();
  timings.End("shutdown");
  jobTimings = nullptr;
  if (options.timings) out << timings.Format();
  Log::CloseFile();
  return code;
}

void App::OpenLogFile(const AppOptions& options) {
  const std::optional<std::string> path = Device::DataFilePath(kLogFile);
  const std::optional<LogLevel> asked = Log::LevelFromEnvironment();
  // The file keeps the info lines, or everything the host asked for.
  const LogLevel fileLevel = asked && *asked < LogLevel::Info ? *asked : LogLevel::Info;
  if (!path || !Log::OpenFile(*path, fileLevel)) {
    Log::Notice(LogLevel::Warning, "dustline: cannot write the log file in {}; the log goes to the console",
                Device::DataDirectory());
    return;
  }
  if (options.verbose) {
    Log::SetConsoleLevel(asked.value_or(LogLevel::Debug));
  } else if (asked) {
    Log::SetConsoleLevel(asked);
  }
}

int App::StartUp(std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<StartupReport> start = StartupJob::Run(kMaxStartSeconds, error);
  if (!start) {
    err << "dustline: " << error << "\n";
    return kExitUsage;
  }
  if (!start->internet)
    Log::Notice(LogLevel::Warning, "dustline: no internet; playing on this device's progress, which goes to the "
                                   "backend at the next start online");
  out << StartupJob::Format(*start);
  return kExitOk;
}

int App::RunScene(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<RunReport> report = HeadlessRun::Run(options.scene, options.seconds, error);
  if (!report) {
    err << "dustline: " << error << "\n";
    return kExitUsage;
  }
  out << fmt::format("scene: {}\nobjects: {}\nframes: {}\nphysics steps: {}\nseconds: {:.2f}\ndata: {}\n",
                     report->scene, report->objects, report->frames, report->physicsSteps, report->seconds,
                     Device::DataDirectory());
  return kExitOk;
}

int App::RunLevels(const AppOptions& options, std::ostream& out, std::ostream& err) {
  for (int i = 0; i < options.runs; ++i) {
    std::string error;
    std::optional<RunJobReport> report = RunJob::Play(options.level, options.maxRunSeconds, error);
    if (!report) {
      err << "dustline: " << error << "\n";
      return kExitUsage;
    }
    AddRunTimings(*report);
    if (options.runs > 1) out << fmt::format("run {} of {}\n", i + 1, options.runs);
    out << RunJob::Format(*report);
  }
  return kExitOk;
}

int App::RunLocation(const AppOptions& options, std::ostream& out, std::ostream& err) {
  for (int i = 0; i < options.runs; ++i) {
    std::string error;
    std::optional<RunJobReport> report;
    const auto loadStart = std::chrono::steady_clock::now();
    // Play marks the run rated and picks the rival's level: the rival's file must be in by then.
    if (LeagueController* league = LeagueController::instance) {
      for (int frame = 0; frame < 600 && league->IsLoadingBoardOrReplays(); ++frame) {
        PlainHttp::WaitIdle();
        Engine::StepFrames(1);
      }
    }
    // The tutorial's second lesson waits for its level: did this run teach it?
    const TutorialController* tutorial = TutorialController::instance;
    const bool lessonDue = tutorial != nullptr && tutorial->isTutorial &&
                           SettingsStore::GetInt(Loading::TutorialKey(tutorial->levelName_2), 0) == 0;
    if (LocationRunJob::Start(options.location, &error)) {
      // Play asked for the location's scene; it loads at the end of this frame.
      Engine::StepFrames(1);
      const auto loaded = std::chrono::steady_clock::now();
      for (const std::string& problem : SceneManager::LastLoadErrors()) Log::Notice(LogLevel::Warning, "dustline: {}", problem);
      report = RunJob::DriveLoaded(options.maxRunSeconds, error);
      if (report) report->loadWallSeconds = std::chrono::duration<double>(loaded - loadStart).count();
    }
    if (!report) {
      err << "dustline: " << error << "\n";
      return kExitUsage;
    }
    if (lessonDue && TutorialController::instance &&
        SettingsStore::GetInt(Loading::TutorialKey(TutorialController::instance->levelName_2), 0) == 1)
      out << "tutorial: " << TutorialController::instance->levelName_2 << " done\n";
    if (options.runs > 1) out << fmt::format("run {} of {}\n", i + 1, options.runs);
    AddRunTimings(*report);
    out << RunJob::Format(*report);
  }
  return kExitOk;
}
