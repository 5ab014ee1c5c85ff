#pragma once
// The game's debug log: levelled lines to a swappable sink, so tests can read
// what was logged. Lines are diagnostic only; passwords and auth codes never go in.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  // --- writing ---
  static void Write(LogLevel level, std::string_view text);
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // A line that concerns the player (their storage, their network): shown on the
  // console even while the rest of the log goes only to the log file.
  template <typename... Args>
  static void Notice(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
    Write(level, fmt::format(f, std::forward<Args>(args)...), true);
  }
  static void Write(LogLevel level, std::string_view text, bool forPlayer);

  // --- the log file ---
  // Sends every line at or above `fileLevel` to `path` (appended), rotated when it
  // passes `maxBytes`: "path.1" is the last full file, "path.2" the one before, and
  // older ones are dropped. While a file is open the console shows only the lines
  // for the player, unless SetConsoleLevel asked for more. False (and nothing
  // changes) when the file cannot be opened.
  static bool OpenFile(const std::string& path, LogLevel fileLevel = LogLevel::Info,
                       size_t maxBytes = 1024 * 1024, int keep = 2);
  static void CloseFile();
  // The console's share of the log while a file is open: none (only the lines for
  // the player) or the lines at or above `level` as well.
  static void SetConsoleLevel(std::optional<LogLevel> level);
  // The level DUSTLINE_LOG names (debug|info|warning|error), if it names one.
  static std::optional<LogLevel> LevelFromEnvironment();

  // --- configuration ---
  // Replaces the sink; an empty sink restores the default (stderr at or above MinLevel).
  static void SetSink(Sink sink);
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
};

// Captures every line written while it lives; restores the previous sink after.
// Tests use it to assert what the game logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines; }
  // True when some line at or above `level` contains `needle`.
  bool Contains(std::string_view needle, LogLevel level = LogLevel::Debug) const;
  void Clear() { lines.clear(); }

 private:
  std::vector<Line> lines;
  Log::Sink previous;
  LogLevel previousMin;
};
