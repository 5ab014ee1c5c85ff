#include "app/App.h"

#include "app/HeadlessRun.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/storage.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <ostream>

#ifndef DUSTLINE_DATA_DIR
#define DUSTLINE_DATA_DIR "data"
#endif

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
  if (!IsSceneName(options.scene) || !std::filesystem::is_regular_file(ScenePath(options.scene), ec)) {
    err << "dustline: no scene \"" << options.scene << "\" in " << DUSTLINE_DATA_DIR << "/scenes\n";
    return kExitUsage;
  }

  // The device storage lives in the data directory; when that cannot be made the
  // game still runs, on a storage kept in memory.
  if (!options.dataDirectory.empty()) Device::SetDataDirectory(options.dataDirectory);
  std::string storagePath = ":memory:";
  if (Device::EnsureDataDirectory()) {
    if (auto path = Device::DataFilePath(kStorageFile)) storagePath = *path;
  } else {
    Log::Warning("dustline: running without a data directory; nothing is kept");
  }
  auto storage = std::make_unique<DeviceStorage>(storagePath);
  DeviceStorage::SetCurrent(storage.get());

  std::string error;
  std::optional<RunReport> report = HeadlessRun::Run(options.scene, options.seconds, error);
  if (!storage->Save()) Log::Error("dustline: the last save did not reach the disk");
  DeviceStorage::SetCurrent(nullptr);
  storage.reset();

  if (!report) {
    err << "dustline: " << error << "\n";
    return kExitUsage;
  }
  out << fmt::format("scene: {}\nobjects: {}\nframes: {}\nphysics steps: {}\nseconds: {:.2f}\ndata: {}\n",
                     report->scene, report->objects, report->frames, report->physicsSteps, report->seconds,
                     Device::DataDirectory());
  return kExitOk;
}
