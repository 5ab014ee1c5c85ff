#pragma once
// What the phone tells the game about itself: the device clock, the app's
// persistent data directory, the device's name, model, memory and system
// language, and the requests the game makes of the phone (open an address,
// quit, capture the screen). On this machine the clock can be fixed and
// advanced by tests, the device facts come from the host (overridable), and
// the requests are recorded instead of performed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A local calendar date and time of day, as the phone's clock reports it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;      // 1..12
  int day = 1;        // day of month, 1..31
  int hour = 0;       // 0..23
  int minute = 0;     // 0..59
  int second = 0;     // 0..59 (60 never reported)
  int dayOfWeek = 4;  // 0 = Sunday .. 6 = Saturday
  int dayOfYear = 1;  // 1..366
};

// The device's wall clock. Real time by default; tests and the headless
// runner fix it and move it by hand so timers are deterministic.
class DeviceClock {
 public:
  // --- reading ---
  // Whole seconds since the Unix epoch (UTC), rounded down.
  static int64_t UnixSeconds();
  // Seconds since the Unix epoch with the fraction.
  static double UnixTime();
  // The local date-time of the current moment (see SetUtcOffset).
  static LocalDateTime Now();
  // The local date-time of any Unix time, by the same time-zone rule as Now.
  static LocalDateTime ToLocal(int64_t unixSeconds);
  static int DayOfMonth() { return Now().day; }

  // --- control (tests, headless runner) ---
  // Stops the clock at `unixSeconds`; it then moves only through Advance.
  static void SetFixed(int64_t unixSeconds);
  // Moves the clock forward (or back, when negative). On the system clock this
  // shifts every later reading by the same amount.
  static void Advance(double seconds);
  // Back to the machine's clock with no shift.
  static void UseSystem();
  static bool IsFixed();
  // Local time = UTC + offset. Without an offset the host's time zone is used;
  // tests set one so dates do not depend on the machine.
  static void SetUtcOffset(std::optional<int> seconds);
};

// A picture as plain pixels: width × height RGBA bytes, rows top first.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// One request the game made of the phone, kept for tests to read.
struct DeviceRequest {
  enum class Kind : int { OpenUrl = 1, Quit = 2, CaptureScreen = 3 };
  Kind kind = Kind::OpenUrl;
  std::string argument;  // the address, or the capture's file name; "" for Quit
};

// The device's facts and the app's persistent data directory.
class Device {
 public:
  // --- persistent data directory ---
  // The directory the app keeps its files in (storage database, ghost files).
  // Set by the app (a flag); otherwise DUSTLINE_DATA, otherwise
  // $XDG_DATA_HOME/dustline, otherwise ~/.local/share/dustline.
  static std::string DataDirectory();
  // "" clears the override and goes back to the environment's choice.
  static void SetDataDirectory(const std::string& directory);
  // The directory the environment alone would choose (no override).
  static std::string DefaultDataDirectory();
  // Creates DataDirectory() (and its parents) when missing. False and logged when it cannot.
  static bool EnsureDataDirectory();
  // The full path of a file directly inside the data directory. None (and logged)
  // when `fileName` is empty, "." or "..", or holds a path separator or a NUL, so a
  // name taken from content or another player can never reach outside it.
  static std::optional<std::string> DataFilePath(const std::string& fileName);

  // --- device facts (host configuration; tests and host code may override) ---
  static std::string Name();        // default: the host name
  static std::string Model();       // default: "Linux"
  // The engine's name of the platform the game runs on ("IPhonePlayer",
  // "OSXPlayer", "Android", ...); default "LinuxPlayer".
  static std::string Platform();
  static int MemoryMB();            // default: MemTotal of /proc/meminfo, 0 when unreadable
  static std::string SystemLanguage();  // a language name like "English", "Russian", "French"
  static std::string OperatingSystem();  // default: the kernel's name and release ("Linux 6.1.0")
  static std::string AppVersion();       // the game's version text, "1.0"
  // The screen's size in pixels; default 1280 × 720.
  static void SetScreenSize(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetName(const std::string& name);
  static void SetModel(const std::string& model);
  static void SetPlatform(const std::string& platform);
  static void SetMemoryMB(int megabytes);
  static void SetSystemLanguage(const std::string& language);
  // The language name for a locale text such as "ru_RU.UTF-8" or "pt-BR";
  // "C", "POSIX" and "" read as "English"; unknown codes read as "Unknown".
  static std::string LanguageFromLocale(const std::string& locale);

  // --- requests of the phone (recorded, not performed) ---
  static void OpenURL(const std::string& address);
  static void Quit();
  static void CaptureScreenshot(const std::string& fileName);
  // The screen as it is drawn now, at the screen's size: blank (opaque black)
  // while the game runs headless. Recorded as a CaptureScreen request.
  static ScreenImage CaptureScreen();
  static const std::vector<DeviceRequest>& Requests();
  static void ClearRequests();
  static bool QuitRequested();

  // Back to the machine's defaults: overrides dropped, requests cleared, data
  // directory back to the environment's choice, clock back to the system.
  static void Reset();
};
