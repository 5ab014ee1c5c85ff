/*
 * Keeps the device facts, the data directory choice and the recorded requests in one process-wide
 * state behind a single mutex. Setters store overrides; getters return the override or else a
 * default, and the host name, memory and language are looked up on first use and then remembered.
 * Requests such as OpenURL and Quit are only logged and appended to a list. Reset drops all of
 * this and also returns DeviceClock, which has its own lock, to the system time.
 */
#include "platform/device.h"

#include <sys/utsname.h>

#include <algorithm>

#include "platform/log.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// The mutex is not recursive, so code that holds it must not call a Device method that locks it
// again. An empty optional means "not set", which lets an empty name or a memory size of 0 count
// as a real override.
struct DeviceState {
  std::mutex mutex;
  std::string dataDirectory;  // "" = the environment's choice
  std::optional<std::string> name, model, language, platform;
  std::optional<int> memoryMB;
  int screenWidth = 1280, screenHeight = 720;
  std::vector<DeviceRequest> requests;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// An unset variable and an empty one read the same, so callers fall through to their next choice
// in both cases.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HostName() {
  char buffer[256] = {};
  // The last byte is held back from gethostname, so the buffer stays terminated even if a long
  // name is cut.
  if (gethostname(buffer, sizeof(buffer) - 1) != 0 || buffer[0] == '\0') return "Linux device";
  return buffer;
}

int HostMemoryMB() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    // The row looks like "MemTotal: 16384000 kB". The nine characters of the label are skipped and
    // the kilobytes divided by 1024, here giving 16000.
    if (line.rfind("MemTotal:", 0) != 0) continue;
    std::istringstream fields(line.substr(9));
    long long kb = 0;
    if (fields >> kb && kb > 0) return static_cast<int>(kb / 1024);
    break;
  }
  Log::Debug("Device: MemTotal not readable from /proc/meminfo, memory reads 0");
  return 0;
}

// Runs while SystemLanguage holds the state lock. That works because LanguageFromLocale is a pure
// text mapping and takes no lock. The first non-empty variable decides, even if its language turns
// out to be unknown.
std::string HostLanguage() {
  // POSIX order of precedence for the message language.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = Env(var);
    if (!v.empty()) return Device::LanguageFromLocale(v);
  }
  return Device::LanguageFromLocale("");
}

}  // namespace

// DUSTLINE_DATA is used exactly as given, while the other choices get "dustline" appended. Without
// HOME the path starts at the working directory.
std::string Device::DefaultDataDirectory() {
  std::string chosen = Env("DUSTLINE_DATA");
  if (!chosen.empty()) return chosen;
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty()) return (std::filesystem::path(xdg) / "dustline").string();
  std::string home = Env("HOME");
  if (home.empty()) home = ".";
  return (std::filesystem::path(home) / ".local" / "share" / "dustline").string();
}

// The environment is read anew on each call without an override, so a changed variable takes
// effect at once. The lock covers only the copy of the override.
std::string Device::DataDirectory() {
  {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.dataDirectory.empty()) return s.dataDirectory;
  }
  return DefaultDataDirectory();
}

void Device::SetDataDirectory(const std::string& directory) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.dataDirectory = directory;
}

bool Device::EnsureDataDirectory() {
  std::string dir = DataDirectory();
  std::error_code ec;
  // The error_code overload reports failure without throwing. Its return value is ignored because
  // it is also false when the directory already exists; the check below decides instead.
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    Log::Notice(LogLevel::Error, "Device: cannot create the data directory {}: {}", dir, ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> Device::DataFilePath(const std::string& fileName) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it. A
  // name such as "a..b" passes, since only the exact names "." and ".." are special.
  bool bad = fileName.empty() || fileName == "." || fileName == ".." ||
             fileName.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
  if (bad) {
    Log::Warning("Device: refused data file name \"{}\" (empty, dot or path separator)", fileName);
    return std::nullopt;
  }
  // Only builds the path. Neither the file nor the directory is created here; EnsureDataDirectory
  // does the latter.
  return (std::filesystem::path(DataDirectory()) / fileName).string();
}

std::string Device::Name() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // The looked-up name is stored like an override, so later calls return the same text until
  // SetName or Reset.
  if (!s.name) s.name = HostName();
  return *s.name;
}

std::string Device::Model() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.model ? *s.model : std::string("Linux");
}

std::string Device::Platform() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.platform ? *s.platform : std::string("LinuxPlayer");
}

void Device::SetPlatform(const std::string& platform) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.platform = platform;
}

int Device::MemoryMB() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // A failed reading is remembered as 0 too, so /proc/meminfo is not tried again before Reset.
  if (!s.memoryMB) s.memoryMB = HostMemoryMB();
  return *s.memoryMB;
}

std::string Device::SystemLanguage() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.language) s.language = HostLanguage();
  return *s.language;
}

void Device::SetName(const std::string& name) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.name = name;
}

void Device::SetModel(const std::string& model) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.model = model;
}

void Device::SetMemoryMB(int megabytes) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Negative sizes become 0, the value that also stands for unreadable memory.
  s.memoryMB = megabytes < 0 ? 0 : megabytes;
}

void Device::SetSystemLanguage(const std::string& language) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.language = language;
}

void Device::OpenURL(const std::string& address) {
  Log::Info("Device: open address {}", address);
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.requests.push_back({DeviceRequest::Kind::OpenUrl, address});
}

void Device::Quit() {
  Log::Info("Device: quit requested");
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.requests.push_back({DeviceRequest::Kind::Quit, ""});
}

void Device::CaptureScreenshot(const std::string& fileName) {
  Log::Info("Device: screen capture {}", fileName);
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.requests.push_back({DeviceRequest::Kind::CaptureScreen, fileName});
}

// Records a request with no file name, unlike CaptureScreenshot, and builds the picture from the
// size held under the same lock, so width, height and pixel count agree.
ScreenImage Device::CaptureScreen() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.requests.push_back({DeviceRequest::Kind::CaptureScreen, ""});
  ScreenImage image;
  image.width = s.screenWidth;
  image.height = s.screenHeight;
  image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
  // Every fourth byte from index 3 is alpha; the rest stay 0. At 1280 × 720 the buffer holds
  // 3,686,400 bytes.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

int Device::ScreenWidth() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screenWidth;
}

int Device::ScreenHeight() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  return s.screenHeight;
}

void Device::SetScreenSize(int width, int height) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Clamping to 1..8192 keeps captures from being empty and limits one picture to 268,435,456
  // bytes.
  s.screenWidth = std::clamp(width, 1, 8192);
  s.screenHeight = std::clamp(height, 1, 8192);
}

std::string Device::OperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Linux";
  return std::string(info.sysname) + " " + info.release;
}

std::string Device::AppVersion() { return "1.0"; }

const std::vector<DeviceRequest>& Device::Requests() {
  // Main-thread reads by tests; the list is only appended to.
  return State().requests;
}

void Device::ClearRequests() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.requests.clear();
}

// Derived from the request list with no flag of its own, so ClearRequests also forgets a quit.
bool Device::QuitRequested() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  for (const DeviceRequest& r : s.requests)
    if (r.kind == DeviceRequest::Kind::Quit) return true;
  return false;
}

// The inner block releases the device lock before the clock is touched, so the two locks are never
// held together here. The UTC offset needs its own call because UseSystem leaves it alone.
void Device::Reset() {
  {
    DeviceState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataDirectory.clear();
    s.name.reset();
    s.model.reset();
    s.platform.reset();
    s.language.reset();
    s.memoryMB.reset();
    s.screenWidth = 1280;
    s.screenHeight = 720;
    s.requests.clear();
  }
  DeviceClock::UseSystem();
  DeviceClock::SetUtcOffset(std::nullopt);
}
